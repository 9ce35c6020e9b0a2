// Keeps the Java VM the host hands over and gives any native thread its JNI
// environment. The entry points below are how the host's activity reaches it.
#pragma once

#include <jni.h>

class Zu_JNI_Helper {
  public:
    static Zu_JNI_Helper* getInstance();

    // Null until init; cleared again when the helper is destroyed.
    static JavaVM* zuJavaVM;

    virtual ~Zu_JNI_Helper();
    virtual void init(JNIEnv* env);
    // Destroys the singleton (clearing zuJavaVM) and forgets it.
    virtual void finalize();

    // The calling thread's environment, attaching the thread on first use;
    // a thread attached so is detached as it ends. Null without a VM or when
    // attaching fails.
    static JNIEnv* getJNIEnv();

    // Null stays null; otherwise the local reference is replaced by a global one.
    static jobject makeGlobalRef(jobject localRef);
    static jobject makeGlobalRef(JNIEnv* env, jobject localRef);
    static void deleteGlobalRef(jobject globalRef);
    static void deleteGlobalRef(JNIEnv* env, jobject globalRef);

  private:
    static Zu_JNI_Helper* instance;
};

extern "C" {
JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeInit(JNIEnv* env,
                                                                         jobject activity);
JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeFinalize(JNIEnv* env,
                                                                             jobject activity);
}
