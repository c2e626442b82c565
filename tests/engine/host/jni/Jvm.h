#pragma once
// The one Java VM of the JNI test program (a process may start only one),
// started before the first test with the test classes on its class path and
// the JVM's own JNI checks on.
#include <jni.h>

#include <string>

namespace jvmtest {

JavaVM* Vm();
// The JNIEnv of the test program's main thread.
JNIEnv* Env();
// What the JVM printed since the last call (its JNI checks' warnings land here).
std::string TakeOutput();
// How many local references the calling thread holds now, as the JVM's own
// heap walk counts them (each one a root of the walk); the thread must be
// attached. A bridge that keeps none leaves this as it found it.
int LocalReferences();

// Call a static method "()Ljava/lang/String;" of `cls` and return its text.
std::string CallStaticString(JNIEnv* env, const char* cls, const char* method);

}  // namespace jvmtest
