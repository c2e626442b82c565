#include "tests/engine/host/jni/Jvm.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/host/jni/Jni.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void*);

// Under AddressSanitizer: the JVM takes its own SIGSEGVs (null checks,
// safepoints), so the sanitizer leaves that signal to it; and the JVM keeps
// what it allocates until the process ends, which is not ours to leak-check.
// (Read by the sanitizers at start; harmless in a build without them.)
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace jvmtest {
namespace {
JavaVM* vm = nullptr;
JNIEnv* env = nullptr;
jvmtiEnv* tools = nullptr;
std::mutex outputMutex;
std::string output;

// Everything the JVM prints goes through here (any of its threads).
jint JNICALL Capture(FILE*, const char* format, va_list args) {
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard lock(outputMutex);
    output.append(buf, n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof buf - 1));
    return n;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + TT_JNI_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&Capture)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        // The tool interface, to count local references through a heap walk.
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&tools), JVMTI_VERSION_1_2), JNI_OK);
        jvmtiCapabilities wanted{};
        wanted.can_tag_objects = 1;
        ASSERT_EQ(tools->AddCapabilities(&wanted), JVMTI_ERROR_NONE);
        // As System.loadLibrary would on Android.
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
        ASSERT_EQ(eng::jni::Bridge::Vm(), vm);
    }
    // The VM stays up until the process ends: one cannot be started again.
};
}  // namespace

JavaVM* Vm() { return vm; }
JNIEnv* Env() { return env; }

std::string TakeOutput() {
    std::lock_guard lock(outputMutex);
    return std::exchange(output, std::string());
}

int LocalReferences() {
    JNIEnv* e = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) return -1;
    // The walk names each root's thread by its Java id.
    jthread self = nullptr;
    if (tools->GetCurrentThread(&self) != JVMTI_ERROR_NONE) return -1;
    jclass threadClass = e->GetObjectClass(self);
    const jlong id = e->CallLongMethod(self, e->GetMethodID(threadClass, "getId", "()J"));
    const bool threw = e->ExceptionCheck();
    e->ExceptionClear();
    e->DeleteLocalRef(threadClass);
    e->DeleteLocalRef(self);
    if (threw) return -1;
    struct Count {
        jlong thread;
        int n;
    } count{id, 0};
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong, jlong,
                                           jlong, jlong*, jlong*, jint, void* user) -> jint {
        auto* c = static_cast<Count*>(user);
        if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info && info->jni_local.thread_id == c->thread) ++c->n;
        return 0;  // roots only: nothing behind them is visited
    };
    if (tools->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) return -1;
    return count.n;
}

std::string CallStaticString(JNIEnv* e, const char* cls, const char* method) {
    jclass c = e->FindClass(cls);
    if (!c) {
        e->ExceptionClear();
        return "<no class " + std::string(cls) + ">";
    }
    jmethodID m = e->GetStaticMethodID(c, method, "()Ljava/lang/String;");
    if (!m) {
        e->ExceptionClear();
        e->DeleteLocalRef(c);
        return "<no method " + std::string(method) + ">";
    }
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(c, m));
    std::string out = e->ExceptionCheck() ? (e->ExceptionClear(), "<threw>") : eng::jni::FromJavaString(e, s);
    if (s) e->DeleteLocalRef(s);
    e->DeleteLocalRef(c);
    return out;
}

}  // namespace jvmtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new jvmtest::JvmEnvironment);
    return RUN_ALL_TESTS();
}
