// Host requests through the JNI bridge, into test activities on a real JVM.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/host/jni/Jni.h"
#include "tests/engine/host/HostRequests.h"
#include "tests/engine/host/jni/Jvm.h"

using namespace eng;
using eng::jni::JniHost;
using eng::jni::JniHostOptions;

namespace {

// Sends requests by name through JniHost into Java classes on a running JVM, then compares the
// text those classes recorded. The recorded calls, the JVM's printed output and the engine log
// outlive a single test, so the fixture empties them before each one and checks afterwards that no
// exception is pending and nothing was printed. The installed Bridge is shared in the same way: a
// test that removes it must install it again before it ends. Most tests drive one request path and
// read the result with Drain, while the last two measure local references instead.
const char* kRecording = "jnitest/RecordingPlayer";

// Sets the player class alone; every other option keeps its default.
JniHostOptions Player(const std::string& cls) {
    JniHostOptions o;
    o.playerClass = cls;
    return o;
}

// Reading also empties the record, so a second Drain in a test shows just the calls made since the
// first. If the Java side cannot be reached, CallStaticString returns a text such as "<no class
// ...>", which then fails the comparison.
std::string Drain() { return jvmtest::CallStaticString(jvmtest::Env(), "jnitest/Calls", "drain"); }

// Every test leaves the JVM as it found it: nothing pending, nothing printed,
// no local reference left on the main thread (which never returns to Java,
// so whatever it keeps stays until the process ends).
class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Drain();
        jvmtest::TakeOutput();
        Log::Clear();
        localsBefore_ = jvmtest::LocalReferences();
        ASSERT_GE(localsBefore_, 0);
    }
    void TearDown() override {
        EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
        EXPECT_EQ(jvmtest::TakeOutput(), "") << "the JVM's JNI checks complained";
        Host::Set(nullptr);
        EXPECT_EQ(jvmtest::LocalReferences(), localsBefore_) << "local references kept on the main thread";
    }

private:
    int localsBefore_ = 0;
};

using hosttest::kGameRequests;

// Puts a newline between entries and none at the end, the shape Drain returns: {"a", "b"} gives
// "a\nb".
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : "\n") + s;
    return out;
}

TEST_F(JniHostTest, EachRequestReachesItsMethodOnceInOrder) {
    Host::Set(std::make_shared<JniHost>(jvmtest::Vm(), Player(kRecording)));
    std::vector<std::string> plain;
    for (const auto& r : kGameRequests)
        if (!r.withStrings) {
            Host::Call(r.name);
            plain.push_back(r.name);
        }
    EXPECT_EQ(Drain(), Joined(plain));
    // The strings go through as they were sent, an empty one too.
    Host::Call("SetEmail", "Text_Email", "setEmail", "-1");
    Host::Call("SetMoreGame", "Button_MoreGame", "setMoreGame", "-1");
    Host::Call("SetPolicy", "Button_Policy", "setPolicy", "");
    EXPECT_EQ(Drain(),
              "SetEmail(Text_Email,setEmail,-1)\nSetMoreGame(Button_MoreGame,setMoreGame,-1)\n"
              "SetPolicy(Button_Policy,setPolicy,)");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(JniHostTest, ThePlayerClassMayBeNamedWithDots) {
    // Calls the host object directly; Host::Set is not needed when the static Host::Call is not
    // used.
    JniHost host(jvmtest::Vm(), Player("jnitest.RecordingPlayer"));
    host.Call("ShowPassAD");
    EXPECT_EQ(Drain(), "ShowPassAD");
}

// The shipped reference activity, on the shipped player class (the default
// options), answers every request the game makes by its name.
TEST_F(JniHostTest, TheReferenceActivityNamesEveryRequest) {
    JNIEnv* env = jvmtest::Env();
    jclass player = env->FindClass(jni::kPlayerClass);
    jclass activityClass = env->FindClass("org/tomatotable/engine/TomatoHostActivity");
    ASSERT_TRUE(player && activityClass);
    jobject activity = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
    jfieldID field = env->GetStaticFieldID(player, "currentActivity", jni::kActivityType);
    ASSERT_TRUE(activity && field);
    env->SetStaticObjectField(player, field, activity);
    jvmtest::CallStaticString(env, "android/util/Log", "drain");

    JniHost host(jvmtest::Vm());
    std::vector<std::string> expected;
    for (const auto& r : kGameRequests) {
        if (r.withStrings) host.Call(r.name, "Obj", "cb", "-1");
        else host.Call(r.name);
        expected.push_back(std::string("TomatoHost: ") + r.name + (r.withStrings ? " Obj cb -1" : ""));
    }
    EXPECT_EQ(jvmtest::CallStaticString(env, "android/util/Log", "drain"), Joined(expected));

    env->SetStaticObjectField(player, field, nullptr);
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(player);
}

// A request that cannot be made, or fails in the host, ends quietly.
struct FailingCase {
    const char* what;
    const char* player;
    const char* method;
    // Chooses the three-string form of Host::Call, which needs a Java method with another
    // signature than the form without arguments.
    bool withStrings;
};
// The rows stop at different stages: finding the player class, reading its activity, finding the
// method, and running it.
const FailingCase kFailing[] = {
    {"a method the activity lacks", kRecording, "ShowNothingAD", false},
    {"a name whose method takes other arguments", kRecording, "Report", true},
    {"a request without arguments sent with three", kRecording, "GameExit", true},
    {"a service request sent without arguments", kRecording, "SetEmail", false},
    {"a method that throws", kRecording, "Explode", false},
    {"a method with strings that throws", kRecording, "ExplodeWith", true},
    {"a null currentActivity", "jnitest/NullPlayer", "ShowShopAD", false},
    {"a currentActivity of another type", "jnitest/ObjectPlayer", "ShowShopAD", false},
    {"no player class", "jnitest/NoSuchPlayer", "ShowShopAD", false},
    {"no player class, with strings", "jnitest/NoSuchPlayer", "SetEmail", true},
    {"an empty method name", kRecording, "", false},
};

TEST_F(JniHostTest, AFailedRequestLeavesNothingBehindAndTheNextOneWorks) {
    JNIEnv* env = jvmtest::Env();
    // One good host serves all rows, so a failure in another host that damaged shared state would
    // show in its next call.
    auto good = std::make_shared<JniHost>(jvmtest::Vm(), Player(kRecording));
    for (const FailingCase& c : kFailing) {
        SCOPED_TRACE(c.what);
        // Through the game's own path: the game goes on, sees and logs nothing.
        Host::Set(std::make_shared<JniHost>(jvmtest::Vm(), Player(c.player)));
        if (c.withStrings) Host::Call(c.method, "Text_Email", "setEmail", "x");
        else Host::Call(c.method);
        // With an exception pending, most further JNI calls are not allowed, so a failed request
        // must clear its own.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(Drain(), "");
        EXPECT_TRUE(Log::Lines().empty());
        // The same host again, then a good one: both go on working.
        Host::Call("ShowShopAD");
        Host::Set(good);
        Host::Call("ShowPassAD");
        // Compares text, not pointers. A row on the recording player fails only for its own
        // method, so its ShowShopAD is recorded before the good host's ShowPassAD. On the other
        // players ShowShopAD fails as well, and ShowPassAD stands alone.
        const bool samePlayer = std::string(c.player) == kRecording;
        EXPECT_EQ(Drain(), samePlayer ? "ShowShopAD\nShowPassAD" : "ShowPassAD");
    }
}

// The names of objects and methods, and the values, are UTF-8 here and
// UTF-16 in Java; Chinese and a character beyond U+FFFF arrive whole.
TEST_F(JniHostTest, ServiceStringsArriveWholeInJava) {
    JniHost host(jvmtest::Vm(), Player(kRecording));
    host.Call("SetEmail", "Text_邮箱", "setEmail", "客服😀");
    std::string expected;
    // A U"" literal holds one element per code point, so 😀 counts once, as 1f600, and not as the
    // two halves Java stores.
    for (char32_t cp : std::u32string(U"SetEmail(Text_邮箱,setEmail,客服😀)")) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", unsigned(cp));
        expected += (expected.empty() ? "" : " ") + std::string(buf);
    }
    // Compares numbers made on the Java side. The text from Drain is converted back to UTF-8,
    // where two opposite mistakes could cancel out.
    EXPECT_EQ(jvmtest::CallStaticString(jvmtest::Env(), "jnitest/Calls", "lastCodePoints"), expected);
    EXPECT_EQ(Drain(), "SetEmail(Text_邮箱,setEmail,客服😀)");
}

TEST_F(JniHostTest, AThreadThatIsNotAttachedIsAttachedForTheRequest) {
    JniHost host(jvmtest::Vm(), Player(kRecording));
    // Both start with the value opposite to the expected one, so a worker that never got to the
    // checks fails the test.
    jint before = JNI_OK, after = JNI_ERR;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        // GetEnv only reports the state; it does not attach the thread.
        before = jvmtest::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        host.Call("ShowPropAD");
        host.Call("SetPolicy", "Button_Policy", "setPolicy", "-1");
        // The thread is still attached after two requests: the host does not detach it at the end
        // of a call.
        after = jvmtest::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    // The join must come before the results are read, since the worker writes them without a lock.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_OK);
    EXPECT_EQ(Drain(), "ShowPropAD\nSetPolicy(Button_Policy,setPolicy,-1)");
}

// Without an installed bridge (no class loader kept) the class is found by FindClass.
TEST_F(JniHostTest, WithoutAKeptClassLoaderClassesAreFoundByName) {
    JNIEnv* env = jvmtest::Env();
    jni::Bridge::Uninstall(env);
    JniHost host(jvmtest::Vm(), Player(kRecording));
    host.Call("ShowShopAD");
    // A failed FindClass leaves a Java error pending, so this host shows that the lookup by name
    // clears it too.
    JniHost missing(jvmtest::Vm(), Player("jnitest/NoSuchPlayer"));
    missing.Call("ShowShopAD");
    EXPECT_FALSE(env->ExceptionCheck());
    // The Bridge serves the whole process; without this the tests that follow would run with no
    // class loader kept.
    ASSERT_TRUE(jni::Bridge::Install(jvmtest::Vm(), env));
    EXPECT_EQ(Drain(), "ShowShopAD");
}

TEST_F(JniHostTest, InstallingOnAClassWithoutTheNativeMethodFailsQuietly) {
    JNIEnv* env = jvmtest::Env();
    // NullPlayer exists but lacks the native method, while NoSuchClass cannot be found at all, so
    // the two calls fail at different steps.
    EXPECT_FALSE(jni::Bridge::Install(jvmtest::Vm(), env, "jnitest/NullPlayer"));
    EXPECT_FALSE(jni::Bridge::Install(jvmtest::Vm(), env, "jnitest/NoSuchClass"));
    EXPECT_FALSE(env->ExceptionCheck());
    // Ends with a working Bridge for the tests that follow, whatever the failed attempts did.
    ASSERT_TRUE(jni::Bridge::Install(jvmtest::Vm(), env));
}

// Requests of every kind, failed ones too, keep no local reference: on the
// main thread, and on a thread the bridge attached (it stays attached until
// it ends, so what a request kept there would pile up too).
TEST_F(JniHostTest, TenThousandRequestsKeepNoLocalReference) {
    const auto requests = [](int rounds) {
        JniHost host(jvmtest::Vm(), Player(kRecording));
        JniHost nullActivity(jvmtest::Vm(), Player("jnitest/NullPlayer"));
        JniHost noClass(jvmtest::Vm(), Player("jnitest/NoSuchPlayer"));
        for (int i = 0; i < rounds; ++i) {
            host.Call("ShowPassAD");
            host.Call("SetEmail", "Text_Email", "setEmail", "客服");
            host.Call("Explode");
            host.Call("ShowNothingAD");
            nullActivity.Call("ShowShopAD");
            noClass.Call("SetPolicy", "a", "b", "c");
        }
    };
    const int before = jvmtest::LocalReferences();
    requests(1000);
    EXPECT_EQ(jvmtest::LocalReferences(), before);

    int afterOne = -1, afterAll = -2;
    std::thread worker([&] {
        requests(1);
        afterOne = jvmtest::LocalReferences();
        requests(1000);
        afterAll = jvmtest::LocalReferences();
    });
    worker.join();
    EXPECT_GE(afterOne, 0) << "the bridge did not attach the thread";
    EXPECT_EQ(afterAll, afterOne);
    Drain();
}

// The count above can fail: it sees every reference a thread keeps, on the
// main thread and on one attached from C++, and each one deleted again.
TEST_F(JniHostTest, TheCountSeesEveryLocalReferenceKept) {
    const auto keepAndDelete = [](JNIEnv* env) {
        const int before = jvmtest::LocalReferences();
        std::vector<jobject> kept;
        for (int i = 0; i < 100; ++i) kept.push_back(env->NewStringUTF("kept"));
        jclass cls = env->FindClass("jnitest/Calls");
        kept.push_back(cls);
        kept.push_back(env->NewLocalRef(cls));
        EXPECT_EQ(jvmtest::LocalReferences(), before + 102);
        for (jobject o : kept) env->DeleteLocalRef(o);
        EXPECT_EQ(jvmtest::LocalReferences(), before);
    };
    keepAndDelete(jvmtest::Env());
    std::thread attached([&] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(jvmtest::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        keepAndDelete(env);
        jvmtest::Vm()->DetachCurrentThread();
    });
    attached.join();
}

}  // namespace
