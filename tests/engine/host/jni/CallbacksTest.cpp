// Callbacks sent by Java threads through TomatoPlayer.sendMessage reach the
// game on its frame loop's thread, at the start of the next frame.
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/host/jni/Jvm.h"

using namespace eng;

namespace {

// Drives callbacks from Java threads into a running game and checks when, where and in what form
// they arrive. The fixture boots the game with two receivers, its helpers make Java send from a
// thread of its own, and a test then steps one frame or looks at the queue. Receivers write both
// the callbacks they get and their updates into this one list, so its order shows which came first
// within a frame. It outlives a single test, so SetUp empties it.
std::vector<std::string> got;

void Note(const std::string& what) { got.push_back(what); }

class Receiver : public Component {
public:
    explicit Receiver(std::string method) : method_(std::move(method)) {}
    void Setup() override {
        // The handler holds its own copy of the name, so it needs nothing from the component when
        // it runs. An empty argument still leaves the colon, as in "AddProp_CallBack:".
        RegisterHostMethod(method_, [m = method_](const std::string& arg) { Note(m + ":" + arg); });
    }
    void Update() override { Note("update " + object().name); }

private:
    std::string method_;
};

class JniCallbacksTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        got.clear();
        Boot();
        app->CreateObject("ADSS")->Add<Receiver>("AddProp_CallBack");
        app->CreateObject("Text_Email")->Add<Receiver>("setEmail");
        // The first frame runs here, so its update lines can be cleared below and a test's own
        // Step yields just one per object.
        Step();
        got.clear();
        jvmtest::TakeOutput();
        // Counted last, after the engine is up, so TearDown compares only what the test itself
        // left behind.
        localsBefore_ = jvmtest::LocalReferences();
    }
    void TearDown() override {
        EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
        EXPECT_EQ(jvmtest::TakeOutput(), "");
        EXPECT_EQ(jvmtest::LocalReferences(), localsBefore_) << "local references kept on the main thread";
    }
    int localsBefore_ = 0;

    // Senders.sendFromThread(object, method, value): a Java thread calls back and ends.
    void SendFromJavaThread(const char* method, const std::vector<std::string>& args) {
        JNIEnv* env = jvmtest::Env();
        jclass senders = env->FindClass("jnitest/Senders");
        ASSERT_TRUE(senders);
        std::string sig = "(";
        // One String per argument: three give a signature taking three Strings, none gives "()V".
        for (size_t i = 0; i < args.size(); ++i) sig += "Ljava/lang/String;";
        sig += ")V";
        jmethodID m = env->GetStaticMethodID(senders, method, sig.c_str());
        ASSERT_TRUE(m);
        std::vector<jstring> js;
        for (auto& a : args) js.push_back(env->NewStringUTF(a.c_str()));
        if (js.empty()) env->CallStaticVoidMethod(senders, m);
        else env->CallStaticVoidMethod(senders, m, js[0], js[1], js[2]);
        EXPECT_FALSE(env->ExceptionCheck());
        for (jstring s : js) env->DeleteLocalRef(s);
        env->DeleteLocalRef(senders);
    }

    // Senders.sendFromThread with strings given as Java has them (UTF-16, halves and all).
    void SendUnitsFromJavaThread(const std::u16string& object, const std::u16string& method, const std::u16string& value) {
        JNIEnv* env = jvmtest::Env();
        jclass senders = env->FindClass("jnitest/Senders");
        ASSERT_TRUE(senders);
        jmethodID m = env->GetStaticMethodID(senders, "sendFromThread",
                                             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        ASSERT_TRUE(m);
        const auto java = [env](const std::u16string& u) {
            // NewString takes UTF-16 units with a length, so an unpaired half reaches Java
            // unchanged.
            return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
        };
        jstring o = java(object), me = java(method), v = java(value);
        env->CallStaticVoidMethod(senders, m, o, me, v);
        EXPECT_FALSE(env->ExceptionCheck());
        for (jstring s : {o, me, v}) env->DeleteLocalRef(s);
        env->DeleteLocalRef(senders);
    }
};

TEST_F(JniCallbacksTest, ACallbackFromAJavaThreadArrivesAtTheStartOfTheNextFrame) {
    const std::thread::id frameThread = std::this_thread::get_id();
    // A default id names no thread, so the comparison at the end also fails if the handler never
    // ran.
    std::thread::id deliveredOn;
    app->FindByName("ADSS")->Components()[0]->RegisterHostMethod(
        "Where", [&](const std::string&) { deliveredOn = std::this_thread::get_id(); });
    SendFromJavaThread("sendFromThread", {"ADSS", "AddProp_CallBack", ""});
    SendFromJavaThread("sendFromThread", {"ADSS", "Where", ""});
    SendFromJavaThread("sendChineseFromThread", {});
    // The Java threads have ended; nothing has reached the game yet.
    EXPECT_TRUE(got.empty());
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"AddProp_CallBack:", "setEmail:客服😀邮箱", "update ADSS", "update Text_Email"}));
    EXPECT_EQ(deliveredOn, frameThread);
}

TEST_F(JniCallbacksTest, ACallbackToAMethodThatIsNotHostCallableIsDroppedWithALogLine) {
    // Receiver does have an Update, but never registered it as a host method; having the C++
    // method is not enough.
    SendFromJavaThread("sendFromThread", {"ADSS", "Update", "x"});
    SendFromJavaThread("sendFromThread", {"Nobody", "setEmail", "x"});
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"update ADSS", "update Text_Email"}));
    EXPECT_TRUE(Log::Has("host message dropped: ADSS.Update (not host-callable)"));
    EXPECT_TRUE(Log::Has("host message dropped: Nobody.setEmail (no such object)"));
}

// The bridge reads only the start of what Java sends, and what it queues is
// what the whole string would give: cut to 256 bytes between characters, a
// half without its other half as U+FFFD, an overlong name going nowhere.
TEST_F(JniCallbacksTest, ValuesAreBoundedWhenQueuedWhateverTheirLength) {
    struct Case {
        const char* what;
        std::u16string method, value;
        std::string queued;
        bool nameCut = false;
    };
    // U+1F600 as its two UTF-16 units; in UTF-8 it takes four bytes.
    const std::u16string pair = u"\xD83D\xDE00";
    std::u16string chinese;
    for (int i = 0; i < 300; ++i) chinese += u"客";
    std::string chinese85;
    for (int i = 0; i < 85; ++i) chinese85 += "客";
    // 客 takes three bytes, so 85 of them make 255 and an 86th would pass 256. After 255 letters
    // the four-byte pair does not fit either, and the "b" behind it must not slip into the free
    // byte.
    const Case cases[] = {
        {"two million characters", u"setEmail", std::u16string(2'000'000, u'x'), std::string(256, 'x')},
        {"Chinese beyond the bound", u"setEmail", chinese, chinese85},
        {"a pair just inside what is read", u"setEmail", std::u16string(255, u'a') + pair + u"b", std::string(255, 'a')},
        {"a pair cut by what is read", u"setEmail", std::u16string(256, u'a') + pair, std::string(256, 'a')},
        {"a lone half", u"setEmail", u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},
        {"an overlong method name", std::u16string(300, u'm'), u"v", "v", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the queue so that the single pending message is this case's.
        HostMessages::Reset();
        SendUnitsFromJavaThread(u"Text_Email", c.method, c.value);
        const auto pending = HostMessages::Pending();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].arg, c.queued);
        EXPECT_EQ(pending[0].nameCut, c.nameCut);
        EXPECT_LE(pending[0].method.size(), HostMessages::kMaxNameBytes);
    }
    got.clear();
    // The overlong name from the last case is still queued here; the frame must deliver it to no
    // one, leaving only the updates.
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"update ADSS", "update Text_Email"}));
}

}  // namespace
