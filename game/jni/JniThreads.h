// Native threads the bridges attach to the Java VM. A thread attached here
// is detached again when it ends: a thread must not end attached (Android
// aborts on it), and short-lived threads would otherwise leave a Java thread
// behind each. A thread the VM knew already (the host's own, or one someone
// else attached) is used as it is and left alone.
#pragma once

#include <jni.h>

namespace jnithreads {

// The calling thread's environment of `vm`, attaching the thread with
// `args` (may be null) when the VM does not know it yet. Null without a VM
// or when attaching fails; `result` (if given) holds what the VM answered
// when it was asked for the environment.
JNIEnv* environment(JavaVM* vm, jint version, JavaVMAttachArgs* args, jint* result = nullptr);

}  // namespace jnithreads
