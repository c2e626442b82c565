// The entry an Android app's System.loadLibrary runs: keep the VM and wire
// the player class's native method. The game's own start-up then builds its
// host with `JniHost(Bridge::Vm())`.
#include "engine/host/jni/Jni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (!eng::jni::Bridge::Install(vm, env)) return JNI_ERR;
    return JNI_VERSION_1_6;
}
