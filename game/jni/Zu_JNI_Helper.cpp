/*
 * Holds the process's Java VM and, through it, serves JNI environments and global references. The
 * host's nativeInit creates the singleton and stores the VM in zuJavaVM; until then, and again
 * after nativeFinalize, getJNIEnv answers null. Attaching and later detaching threads is left to
 * jnithreads.
 */
#include "jni/Zu_JNI_Helper.h"

#include "jni/AndroidLog.h"
#include "jni/JniThreads.h"

namespace {
constexpr const char* logTag = "from jni";
}  // namespace

JavaVM* Zu_JNI_Helper::zuJavaVM = nullptr;
Zu_JNI_Helper* Zu_JNI_Helper::instance = nullptr;

Zu_JNI_Helper* Zu_JNI_Helper::getInstance() {
    if (!instance)
        instance = new Zu_JNI_Helper();
    return instance;
}

Zu_JNI_Helper::~Zu_JNI_Helper() {
    zuJavaVM = nullptr;
}

// On failure a VM stored earlier is kept.
void Zu_JNI_Helper::init(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        __android_log_print(ANDROID_LOG_ERROR, logTag, "get JavaVM Failed!");
        return;
    }
    zuJavaVM = vm;
}

void Zu_JNI_Helper::finalize() {
    if (!instance)
        return;
    // This runs on the very object being deleted, so instance is cleared first and no member may
    // be touched after the delete.
    Zu_JNI_Helper* old = instance;
    instance = nullptr;
    delete old;
}

JNIEnv* Zu_JNI_Helper::getJNIEnv() {
    if (!zuJavaVM)
        return nullptr;
    // The JDK declares the name as char*, Android as const char*.
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("NativeThread"), nullptr};
    // The thread name in args counts only if the thread has to be attached now.
    return jnithreads::environment(zuJavaVM, JNI_VERSION_1_6, &args);
}

jobject Zu_JNI_Helper::makeGlobalRef(jobject localRef) {
    if (!localRef)
        return nullptr;
    JNIEnv* env = getJNIEnv();
    if (!env)
        return nullptr;
    return makeGlobalRef(env, localRef);
}

jobject Zu_JNI_Helper::makeGlobalRef(JNIEnv* env, jobject localRef) {
    if (!localRef || !env)
        return nullptr;
    jobject globalRef = env->NewGlobalRef(localRef);
    // The local reference is gone even when NewGlobalRef returned null, so callers must not use it
    // after this call.
    env->DeleteLocalRef(localRef);
    return globalRef;
}

void Zu_JNI_Helper::deleteGlobalRef(jobject globalRef) {
    if (!globalRef)
        return;
    if (JNIEnv* env = getJNIEnv())
        env->DeleteGlobalRef(globalRef);
}

// Null is accepted for either argument, which lets JavaHostObject release fields that were never
// set.
void Zu_JNI_Helper::deleteGlobalRef(JNIEnv* env, jobject globalRef) {
    if (globalRef && env)
        env->DeleteGlobalRef(globalRef);
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeInit(JNIEnv* env, jobject) {
    __android_log_print(ANDROID_LOG_ERROR, logTag, "%s",
                        "void Java_com_common_android_LaunchActivity_nativeInit(JNIEnv*, jobject)");
    Zu_JNI_Helper::getInstance()->init(env);
}

JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeFinalize(JNIEnv*, jobject) {
    Zu_JNI_Helper::getInstance()->finalize();
}
}
