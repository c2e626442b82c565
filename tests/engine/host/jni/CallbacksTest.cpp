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

std::vector<std::string> got;

void Note(const std::string& what) { got.push_back(what); }

class Receiver : public Component {
public:
    explicit Receiver(std::string method) : method_(std::move(method)) {}
    void Setup() override {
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
        Step();
        got.clear();
        jvmtest::TakeOutput();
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
};

TEST_F(JniCallbacksTest, ACallbackFromAJavaThreadArrivesAtTheStartOfTheNextFrame) {
    const std::thread::id frameThread = std::this_thread::get_id();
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
    SendFromJavaThread("sendFromThread", {"ADSS", "Update", "x"});
    SendFromJavaThread("sendFromThread", {"Nobody", "setEmail", "x"});
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"update ADSS", "update Text_Email"}));
    EXPECT_TRUE(Log::Has("host message dropped: ADSS.Update (not host-callable)"));
    EXPECT_TRUE(Log::Has("host message dropped: Nobody.setEmail (no such object)"));
}

}  // namespace
