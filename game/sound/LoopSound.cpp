/*
 * Carries loop sound requests from C++ to static methods of a Java class over JNI. A LoopSound
 * method calls its C function, which names the Java method and its signature, and callHost does
 * the rest: it gets an environment for the calling thread, looks up class and method, and makes
 * the call. Nothing is returned to the caller; when the environment, the class or the method
 * cannot be had, the request is logged and dropped.
 */
#include "sound/LoopSound.h"

#include <jni.h>

#include "jni/AndroidLog.h"
#include "jni/JniCompat.h"
#include "jni/LoadedJavaVM.h"

namespace {

constexpr const char* logTag = "libLoopSouund";
constexpr const char* hostClass = "com/norvamble/android_brasslo/HostLoopSound";

// The calling thread's environment; a thread the VM does not know yet is
// attached and stays attached (the host keeps calling on it).
JNIEnv* environmentForCall() {
    JavaVM* vm = getLoadedJavaVM();
    if (!vm) {
        __android_log_print(ANDROID_LOG_DEBUG, logTag,
                            "Failed to get the JNI environment: no Java VM is set");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint result = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // A detached thread is an expected case, not an error: it is attached, and AttachCurrentThread
    // fills in env.
    if (result == JNI_EDETACHED) {
        if (jnicompat::attachCurrentThread(vm, &env, nullptr) < 0) {
            __android_log_print(ANDROID_LOG_DEBUG, logTag,
                                "Failed to get the environment using AttachCurrentThread()");
            return nullptr;
        }
        return env;
    }
    // This case is logged here and once more below, where null is returned for it as for every
    // other failure.
    if (result == JNI_EVERSION) {
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "JNI interface version 1.4 not supported");
    }
    if (result != JNI_OK) {
        __android_log_print(ANDROID_LOG_DEBUG, logTag,
                            "Failed to get the environment using GetEnv()");
        return nullptr;
    }
    return env;
}

// Looks the class and method up afresh on every call: the host may swap its
// class loader between activities, so nothing is cached.
void callHost(const char* method, const char* signature, const char* name, bool withLoop,
              bool loop) {
    // The signature and withLoop must agree: "(Ljava/lang/String;Z)V" needs withLoop true, so that
    // the boolean is passed, and "(Ljava/lang/String;)V" needs it false, in which case loop is
    // ignored.
    JNIEnv* env = environmentForCall();
    if (!env)
        return;
    jclass cls = env->FindClass(hostClass);
    if (!cls) {
        // A failed lookup leaves a Java exception pending. It has to be cleared, because most JNI
        // functions may not be called while one is pending and it would otherwise surface later in
        // Java code.
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "Failed to find class of %s", hostClass);
        return;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "Failed to find static method id of %s",
                            method);
        env->DeleteLocalRef(cls);
        return;
    }
    // A null name reaches Java as an empty string, since NewStringUTF needs a valid pointer.
    jstring text = env->NewStringUTF(name ? name : "");
    if (withLoop) {
        env->CallStaticVoidMethod(cls, id, text,
                                  static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE));
    } else {
        env->CallStaticVoidMethod(cls, id, text);
    }
    // Local references are freed by themselves only when a native method returns to Java or the
    // thread detaches. A thread attached above may do neither for a long time, so they are
    // released on each call.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
}

}  // namespace

LoopSound* LoopSound::getInstance() {
    // Built on the first call and owned by the program; callers must not delete it.
    static LoopSound instance;
    return &instance;
}

void LoopSound::preloadLoopSound(const char* name) {
    preloadLoopSoundJNI(name);
}

void LoopSound::unloadLoopSound(const char* name) {
    unloadLoopSoundJNI(name);
}

void LoopSound::playLoopSound(const char* name, bool loop) {
    playLoopSoundJNI(name, loop);
}

void LoopSound::pauseLoopSound(const char* name) {
    pauseLoopSoundJNI(name);
}

void LoopSound::stopLoopSound(const char* name) {
    stopLoopSoundJNI(name);
}

extern "C" {

// The method name and signature are looked up at run time, so a mismatch with the Java class shows
// up as a log line and a missing sound, not as a build error. This Java name ends in a plural,
// though it takes one sound.
void preloadLoopSoundJNI(const char* name) {
    callHost("preloadLoopSounds", "(Ljava/lang/String;)V", name, false, false);
}

void unloadLoopSoundJNI(const char* name) {
    callHost("unloadLoopSounds", "(Ljava/lang/String;)V", name, false, false);
}

void playLoopSoundJNI(const char* name, bool loop) {
    // The one call with a second argument: Z in the signature is the boolean, passed because
    // withLoop is true.
    callHost("playLoopSound", "(Ljava/lang/String;Z)V", name, true, loop);
}

void pauseLoopSoundJNI(const char* name) {
    callHost("pauseLoopSound", "(Ljava/lang/String;)V", name, false, false);
}

void stopLoopSoundJNI(const char* name) {
    callHost("stopLoopSound", "(Ljava/lang/String;)V", name, false, false);
}
}
