// Scenario files with the JNI host: every request the game makes goes over
// the bridge into a Java activity in a JVM started here, and what that
// activity received is what `expect request` checks. A development and test
// front end; the game itself never needs a JVM on the desktop.
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/jni/Jni.h"
#include "engine/sim/Scenario.h"
#include "game/Game.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void*);

// Under AddressSanitizer: the JVM takes its own SIGSEGVs (null checks,
// safepoints), so the sanitizer leaves that signal to it; and the JVM keeps
// what it allocates until the process ends, which is not ours to leak-check.
// (Read by the sanitizers at start; harmless in a build without them.)
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace {

const char* kUsage =
    "usage: tomato-sim-jvm --classpath DIR [--activity CLASS] [--assets DIR] FILE.scn ...\n"
    "  plays scenario files with host requests going through the JNI bridge into CLASS\n"
    "  (an activity that writes its calls down, read back with jnitest.Calls.drain())\n";

std::mutex jvmOutputMutex;
std::string jvmOutput;

jint JNICALL Capture(FILE*, const char* format, va_list args) {
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard lock(jvmOutputMutex);
    if (n > 0) jvmOutput.append(buf, std::min<size_t>(size_t(n), sizeof buf - 1));
    return n;
}

std::string DrainCalls(JNIEnv* env) {
    jclass calls = env->FindClass("jnitest/Calls");
    if (!calls) {
        env->ExceptionClear();
        return "";
    }
    jmethodID drain = env->GetStaticMethodID(calls, "drain", "()Ljava/lang/String;");
    auto s = drain ? static_cast<jstring>(env->CallStaticObjectMethod(calls, drain)) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    std::string out = eng::jni::FromJavaString(env, s);
    if (s) env->DeleteLocalRef(s);
    env->DeleteLocalRef(calls);
    return out;
}

// Passes each request over the bridge, then keeps what the activity received.
class BridgedRecordingHost : public eng::RecordingHost {
public:
    explicit BridgedRecordingHost(JavaVM* vm) : bridge_(vm), vm_(vm) {}
    void Call(const std::string& method) override {
        bridge_.Call(method);
        Collect();
    }
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) override {
        bridge_.Call(method, a, b, c);
        Collect();
    }

private:
    void Collect() {
        std::istringstream lines(DrainCalls(eng::jni::Bridge::Env(vm_)));
        for (std::string line; std::getline(lines, line);) requests.push_back(line);
    }
    eng::jni::JniHost bridge_;
    JavaVM* vm_;
};

int Usage(const std::string& problem) {
    std::cerr << "tomato-sim-jvm: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string classPath, activity = "jnitest/RecordingActivity";
    eng::sim::ScenarioOptions options;
    options.assetsDir = game::DefaultAssetsDir();
    options.makeConfig = game::MakeConfig;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (args[i] == "--classpath") {
            if (!value(classPath)) return Usage("--classpath needs a folder");
        } else if (args[i] == "--activity") {
            if (!value(activity)) return Usage("--activity needs a class");
        } else if (args[i] == "--assets") {
            if (!value(options.assetsDir)) return Usage("--assets needs a folder");
        } else if (args[i] == "-h" || args[i] == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return Usage("unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (classPath.empty()) return Usage("no --classpath given");
    if (files.empty()) return Usage("no scenario file given");
    for (auto& f : files)
        if (!std::filesystem::is_regular_file(f)) return Usage("no scenario file " + f);

    std::string cp = "-Djava.class.path=" + classPath;
    JavaVMOption jvmOptions[] = {
        {const_cast<char*>(cp.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&Capture)},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = jint(std::size(jvmOptions));
    init.options = jvmOptions;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
        std::cerr << "tomato-sim-jvm: the JVM did not start\n";
        return 1;
    }
    // As an Android app's loading of the game's library does; then the
    // activity makes itself the player class's current one.
    if (JNI_OnLoad(vm, nullptr) != JNI_VERSION_1_6) {
        std::cerr << "tomato-sim-jvm: no " << eng::jni::kPlayerClass << " on the class path\n";
        return 1;
    }
    jclass player = env->FindClass(eng::jni::kPlayerClass);
    jclass activityClass = env->FindClass(activity.c_str());
    jmethodID make = activityClass ? env->GetMethodID(activityClass, "<init>", "()V") : nullptr;
    jobject host = make ? env->NewObject(activityClass, make) : nullptr;
    jfieldID field = player ? env->GetStaticFieldID(player, "currentActivity", eng::jni::kActivityType) : nullptr;
    if (env->ExceptionCheck() || !host || !field) {
        env->ExceptionClear();
        std::cerr << "tomato-sim-jvm: cannot make " << activity << " the current activity\n";
        return 1;
    }
    env->SetStaticObjectField(player, field, host);
    env->DeleteLocalRef(host);
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(player);
    options.makeHost = [vm] { return std::make_shared<BridgedRecordingHost>(vm); };

    bool allPassed = true;
    for (auto& f : files) {
        eng::sim::Scenario scenario(options);
        allPassed = scenario.RunFile(f, std::cout) && allPassed;
    }
    std::lock_guard lock(jvmOutputMutex);
    if (!jvmOutput.empty()) {
        std::cerr << "tomato-sim-jvm: the JVM's JNI checks complained:\n" << jvmOutput;
        allPassed = false;
    }
    return allPassed ? 0 : 1;
}
