#pragma once
// The bridge to a Java VM: the game's host requests go to the Java activity
// named by the player class, and the activity's callbacks come back through
// the player class's one native method. Built where a JDK (or the Android
// NDK) provides jni.h.
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/host/Host.h"

namespace eng::jni {

// The Java class that carries both ends of the bridge on the Java side
// (android/src/org/tomatotable/engine/TomatoPlayer.java): its static field
// "currentActivity" holds the host activity, and its
// `static native void sendMessage(String object, String method, String value)`
// is how the activity calls back.
inline constexpr const char* kPlayerClass = "org/tomatotable/engine/TomatoPlayer";
// The type of "currentActivity" as JNI names it.
inline constexpr const char* kActivityType = "Landroid/app/Activity;";

// The VM the game runs in and the class loader of the app's own classes.
class Bridge {
public:
    // Take `vm`, register sendMessage on `nativesClass` and keep that class's
    // loader for later lookups (a thread the game attached itself would find
    // only the system's classes). Call once, from a thread that sees the
    // app's classes (JNI_OnLoad does). False when the class or its native
    // method is missing; no Java exception is left pending.
    static bool Install(JavaVM* vm, JNIEnv* env, const char* nativesClass = kPlayerClass);
    // Forget the VM and drop the loader (a test's teardown).
    static void Uninstall(JNIEnv* env);
    static JavaVM* Vm();

    // The calling thread's JNIEnv, attaching the thread when it is not
    // attached (it is detached again when it ends); nullptr without a VM.
    static JNIEnv* Env(JavaVM* vm);
    // A local reference to the class of this name ("a/b/C"), through the
    // app's class loader when one was kept, else FindClass; nullptr when
    // there is none, with no exception pending.
    static jclass FindClass(JNIEnv* env, const std::string& name);
};

// Which Java class the host requests go through.
struct JniHostOptions {
    std::string playerClass = kPlayerClass;   // "a/b/C" or "a.b.C"
    std::string activityType = kActivityType;  // the field's JNI type
};

// Host requests over JNI: each one reads the player class's static
// "currentActivity" and calls the method of the request's name on it, "()V"
// or with three strings. A missing class, field or method, a null activity or
// a method that throws ends the request quietly: no Java exception stays
// pending, nothing is logged, and the next request runs as if nothing happened.
// Every local reference a request makes is released before it returns.
class JniHost : public HostActivity {
public:
    explicit JniHost(JavaVM* vm, JniHostOptions options = {});
    void Call(const std::string& method) override;
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) override;

private:
    void Request(const std::string& method, const std::string* args);

    JavaVM* vm_;
    std::string playerClass_;
    std::string activityType_;
};

// Text across the bridge (UTF-8 here, UTF-16 there). A null jstring reads "".
jstring NewJavaString(JNIEnv* env, const std::string& utf8);
// At most the first `mostUnits` UTF-16 units of `s` are read (a pair cut in
// half there leaves U+FFFD at the end).
std::string FromJavaString(JNIEnv* env, jstring s, size_t mostUnits = SIZE_MAX);

}  // namespace eng::jni
