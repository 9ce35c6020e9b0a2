// The bridges compile against the JDK's jni.h (desktop builds and the JVM
// tests) and against Android's. The two disagree on the environment argument of
// AttachCurrentThread: JNIEnv** on Android, void** in the JDK. EnvOut converts
// to whichever the header asks for, so one call site serves both.
#pragma once

#include <jni.h>

namespace jnicompat {

class EnvOut {
  public:
    explicit EnvOut(JNIEnv** env) : env_(env) {}
    operator JNIEnv**() const { return env_; }
    operator void**() const { return reinterpret_cast<void**>(env_); }

  private:
    JNIEnv** env_;
};

inline jint attachCurrentThread(JavaVM* vm, JNIEnv** env, void* args) {
    return vm->AttachCurrentThread(EnvOut(env), args);
}

}  // namespace jnicompat
