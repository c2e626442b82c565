#include "engine/host/jni/Jni.h"

#include <algorithm>
#include <utility>

#include "engine/host/jni/Utf16.h"

namespace eng::jni {
namespace {

JavaVM* vmKept = nullptr;
jobject loaderKept = nullptr;  // a global reference

// A local reference released when it goes out of scope, on every path.
class Local {
public:
    Local(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~Local() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    template <class T = jobject> T get() const { return static_cast<T>(ref_); }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    jobject ref_;
};

// True (and the exception cleared) when the last call left one pending.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Detaches, when the thread ends, a thread that this bridge attached.
struct AttachedHere {
    JavaVM* vm = nullptr;
    ~AttachedHere() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedHere attachedHere;

void JNICALL SendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring value) {
    // Any Java thread may call back: the queue takes it under its lock and
    // the frame loop delivers it at the start of the next frame. Only the
    // start of each string is read: every UTF-16 unit is at least one byte of
    // UTF-8, so one unit past the queue's bound is enough for Send to cut
    // where it would cut the whole string, and to know that it cut.
    HostMessages::Send(FromJavaString(env, object, HostMessages::kMaxNameBytes + 1),
                       FromJavaString(env, method, HostMessages::kMaxNameBytes + 1),
                       FromJavaString(env, value, HostMessages::kMaxValueBytes + 1));
}

std::string Slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

}  // namespace

jstring NewJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string u = ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
}

std::string FromJavaString(JNIEnv* env, jstring s, size_t mostUnits) {
    if (!s) return "";
    std::u16string u(std::min(size_t(env->GetStringLength(s)), mostUnits), u'\0');
    env->GetStringRegion(s, 0, jsize(u.size()), reinterpret_cast<jchar*>(u.data()));
    if (Threw(env)) return "";
    return FromUtf16(u);
}

bool Bridge::Install(JavaVM* vm, JNIEnv* env, const char* nativesClass) {
    Uninstall(env);
    Local cls(env, env->FindClass(nativesClass));
    if (Threw(env) || !cls) return false;
    JNINativeMethod natives[] = {
        {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&SendMessage)},
    };
    if (env->RegisterNatives(cls.get<jclass>(), natives, 1) != JNI_OK || Threw(env)) {
        Threw(env);
        return false;
    }
    // The loader of the app's classes, for lookups from threads that did not come from Java.
    Local classClass(env, env->FindClass("java/lang/Class"));
    if (Threw(env) || !classClass) return false;
    jmethodID getLoader = env->GetMethodID(classClass.get<jclass>(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (Threw(env) || !getLoader) return false;
    Local loader(env, env->CallObjectMethod(cls.get(), getLoader));
    if (Threw(env)) return false;
    if (loader) loaderKept = env->NewGlobalRef(loader.get());
    vmKept = vm;
    return true;
}

void Bridge::Uninstall(JNIEnv* env) {
    if (loaderKept) env->DeleteGlobalRef(loaderKept);
    loaderKept = nullptr;
    vmKept = nullptr;
}

JavaVM* Bridge::Vm() { return vmKept; }

JNIEnv* Bridge::Env(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attachedHere.vm = vm;
    return env;
}

jclass Bridge::FindClass(JNIEnv* env, const std::string& name) {
    if (!loaderKept) {
        jclass cls = env->FindClass(ToModifiedUtf8(Slashed(name)).c_str());
        if (Threw(env)) return nullptr;
        return cls;
    }
    Local loaderClass(env, env->GetObjectClass(loaderKept));
    jmethodID loadClass = env->GetMethodID(loaderClass.get<jclass>(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (Threw(env) || !loadClass) return nullptr;
    std::string dotted = name;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    Local jname(env, NewJavaString(env, dotted));
    if (Threw(env) || !jname) return nullptr;
    jobject cls = env->CallObjectMethod(loaderKept, loadClass, jname.get());
    if (Threw(env)) return nullptr;
    return static_cast<jclass>(cls);
}

JniHost::JniHost(JavaVM* vm, JniHostOptions options)
    : vm_(vm), playerClass_(Slashed(std::move(options.playerClass))), activityType_(std::move(options.activityType)) {}

void JniHost::Call(const std::string& method) { Request(method, nullptr); }

void JniHost::Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
    const std::string args[3] = {a, b, c};
    Request(method, args);
}

void JniHost::Request(const std::string& method, const std::string* args) {
    JNIEnv* env = Bridge::Env(vm_);
    if (!env) return;
    // No JNI call may be made over a pending exception; none of ours is left so.
    Threw(env);
    // 1. The player class and its static "currentActivity". Locals are
    // released in reverse order of making: the activity before the class.
    Local cls(env, Bridge::FindClass(env, playerClass_));
    if (!cls) return;
    jfieldID field = env->GetStaticFieldID(cls.get<jclass>(), "currentActivity", activityType_.c_str());
    if (Threw(env) || !field) return;
    Local activity(env, env->GetStaticObjectField(cls.get<jclass>(), field));
    if (Threw(env) || !activity) return;
    // 2. The request's method on the activity, by name.
    Local activityClass(env, env->GetObjectClass(activity.get()));
    const char* sig = args ? "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V" : "()V";
    jmethodID m = env->GetMethodID(activityClass.get<jclass>(), ToModifiedUtf8(method).c_str(), sig);
    if (Threw(env) || !m) return;
    if (!args) {
        env->CallVoidMethod(activity.get(), m);
        Threw(env);
        return;
    }
    Local a(env, NewJavaString(env, args[0]));
    if (Threw(env)) return;
    Local b(env, NewJavaString(env, args[1]));
    if (Threw(env)) return;
    Local c(env, NewJavaString(env, args[2]));
    if (Threw(env)) return;
    env->CallVoidMethod(activity.get(), m, a.get(), b.get(), c.get());
    // 4. Whatever the host method threw ends here.
    Threw(env);
}

}  // namespace eng::jni
