/*
 * Carries each loop sound request from the game to a static Java method of the host. A LoopSound
 * method calls its C function, which picks the entry in hostmethods and hands it to callHost; that
 * finds the thread's JNI environment, looks the method up, calls it and clears up after it. No
 * state is kept between calls, and failures end in a log line, so callers get no sign of them.
 */
#include "sound/LoopSound.h"

#include <jni.h>

#include "jni/AndroidLog.h"
#include "jni/HostMethods.h"
#include "jni/JniStrings.h"
#include "jni/JniThreads.h"
#include "jni/LoadedJavaVM.h"

namespace {

constexpr const char* logTag = "libLoopSouund";

// The calling thread's environment; a thread the VM does not know yet is
// attached while it lives (the host keeps calling on it).
JNIEnv* environmentForCall() {
    JavaVM* vm = getLoadedJavaVM();
    if (!vm) {
        __android_log_print(ANDROID_LOG_DEBUG, logTag,
                            "Failed to get the JNI environment: no Java VM is set");
        return nullptr;
    }
    // Starts as a general error, so the checks below have a defined value to test even if the call
    // leaves it unset.
    jint result = JNI_ERR;
    if (JNIEnv* env = jnithreads::environment(vm, JNI_VERSION_1_4, nullptr, &result))
        return env;
    if (result == JNI_EDETACHED) {
        __android_log_print(ANDROID_LOG_DEBUG, logTag,
                            "Failed to get the environment using AttachCurrentThread()");
        return nullptr;
    }
    // No return here: an unsupported version logs this line and then the general one below.
    if (result == JNI_EVERSION) {
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "JNI interface version 1.4 not supported");
    }
    __android_log_print(ANDROID_LOG_DEBUG, logTag, "Failed to get the environment using GetEnv()");
    return nullptr;
}

// Nothing is cached: the class and the method are looked up on every call.
void callHost(hostmethods::ListedMethod method, const char* name, bool withLoop, bool loop) {
    JNIEnv* env = environmentForCall();
    if (!env)
        return;
    const char* hostClass = method->javaClass;
    jclass cls = env->FindClass(hostClass);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and it must be gone before this thread
        // makes ordinary JNI calls again.
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "Failed to find class of %s", hostClass);
        return;
    }
    jmethodID id = env->GetStaticMethodID(cls, method->name, method->signature);
    if (!id) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "Failed to find static method id of %s",
                            method->name);
        // The early exit has to release the class itself; the string has not been made yet.
        env->DeleteLocalRef(cls);
        return;
    }
    jstring text = jnistrings::toJava(env, name ? name : "");
    // The arguments must fit the listed signature, because JNI does not check them against it: a
    // string and a boolean with withLoop, otherwise the string alone. loop is ignored in the
    // second case.
    if (withLoop) {
        env->CallStaticVoidMethod(cls, id, text,
                                  static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE));
    } else {
        env->CallStaticVoidMethod(cls, id, text);
    }
    // A pending Java exception would make every later JNI call on this
    // thread undefined; the host's exceptions are dropped with one line.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_DEBUG, logTag, "%s: the host raised an exception",
                            method->name);
    }
    // On a thread attached from native code no return to Java frees local references, so without
    // these deletions they would add up call after call.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
}

}  // namespace

LoopSound* LoopSound::getInstance() {
    // Built on the first call, which the language makes safe across threads. The object belongs to
    // this function, so callers must not delete the pointer.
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

void preloadLoopSoundJNI(const char* name) {
    callHost(hostmethods::preloadLoopSounds, name, false, false);
}

void unloadLoopSoundJNI(const char* name) {
    callHost(hostmethods::unloadLoopSounds, name, false, false);
}

void playLoopSoundJNI(const char* name, bool loop) {
    // The one operation whose host method takes the loop flag, hence withLoop is true; the other
    // four pass false, and their last argument is never read.
    callHost(hostmethods::playLoopSound, name, true, loop);
}

void pauseLoopSoundJNI(const char* name) {
    callHost(hostmethods::pauseLoopSound, name, false, false);
}

void stopLoopSoundJNI(const char* name) {
    callHost(hostmethods::stopLoopSound, name, false, false);
}
}
