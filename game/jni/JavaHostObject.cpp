/*
 * Binds a Java host object and makes guarded calls on it. bind fills in the caller's method ids
 * and sets object_ last; callEnvironment tests that field, so a binding that failed halfway
 * behaves like none. A call fetches the current thread's environment from Zu_JNI_Helper, runs the
 * Java method, then clears whatever exception it raised.
 */
#include "jni/JavaHostObject.h"

#include <vector>

#include "jni/AndroidLog.h"
#include "jni/JniStrings.h"
#include "jni/Zu_JNI_Helper.h"

namespace {
constexpr const char* logTag = "from jni";
}  // namespace

JavaHostObject::~JavaHostObject() {
    release(Zu_JNI_Helper::getJNIEnv());
}

void JavaHostObject::logError(const char* text) {
    __android_log_print(ANDROID_LOG_ERROR, logTag, "%s", text);
}

void JavaHostObject::dropException(JNIEnv* env, const char* method) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, logTag, "%s: the host raised an exception", method);
    }
}

// Nulling both fields makes a repeated release harmless, such as the destructor's after an
// explicit one.
void JavaHostObject::release(JNIEnv* env) {
    Zu_JNI_Helper::deleteGlobalRef(env, class_);
    Zu_JNI_Helper::deleteGlobalRef(env, object_);
    class_ = nullptr;
    object_ = nullptr;
}

bool JavaHostObject::bind(JNIEnv* env, jobject object, const char* classFailureLine,
                          std::initializer_list<Method> methods, const char* objectFailureLine) {
    if (!env)
        return false;
    // A second registration replaces the first instead of leaking its references.
    release(env);

    // GetObjectClass must not be given null, so a null object takes the same path as a failed
    // class look-up.
    jclass cls = object ? env->GetObjectClass(object) : nullptr;
    if (!cls) {
        logError(classFailureLine);
        return false;
    }
    // makeGlobalRef deletes the local reference, so cls is dead from here on and the look-ups
    // below go through class_.
    class_ = Zu_JNI_Helper::makeGlobalRef(env, cls);

    for (const Method& method : methods) {
        jmethodID id = env->GetMethodID(static_cast<jclass>(class_), method.method->name,
                                        method.method->signature);
        if (!id) {
            // The lookup leaves NoSuchMethodError pending; it must not outlive us.
            env->ExceptionClear();
            logError(method.failureLine);
            return false;
        }
        *method.id = id;
    }

    // NewGlobalRef is called directly because makeGlobalRef would delete the caller's own
    // reference to the object.
    object_ = env->NewGlobalRef(object);
    if (!object_) {
        logError(objectFailureLine);
        return false;
    }
    return true;
}

JNIEnv* JavaHostObject::callEnvironment(const char* failureLine) const {
    JNIEnv* env = object_ ? Zu_JNI_Helper::getJNIEnv() : nullptr;
    if (!env)
        logError(failureLine);
    return env;
}

void JavaHostObject::callWithStrings(jmethodID method, const char* name, const char* failureLine,
                                     std::initializer_list<const char*> texts) {
    JNIEnv* env = callEnvironment(failureLine);
    if (!env)
        return;
    std::vector<jstring> strings;
    for (const char* text : texts)
        strings.push_back(jnistrings::toJava(env, text ? text : ""));
    // CallVoidMethod is variadic and checks nothing: the method's Java signature must take exactly
    // as many strings as were passed, and the list must not be empty, since the default case reads
    // three.
    switch (strings.size()) {
        case 1:
            env->CallVoidMethod(object_, method, strings[0]);
            break;
        case 2:
            env->CallVoidMethod(object_, method, strings[0], strings[1]);
            break;
        default:
            env->CallVoidMethod(object_, method, strings[0], strings[1], strings[2]);
            break;
    }
    dropException(env, name);
    // A native thread has no Java frame whose return would free these, so they would pile up while
    // it stays attached.
    for (jstring string : strings)
        env->DeleteLocalRef(string);
}

bool JavaHostObject::callBool(jmethodID method, const char* name, const char* failureLine) {
    JNIEnv* env = callEnvironment(failureLine);
    if (!env)
        return true;
    jboolean result = env->CallBooleanMethod(object_, method);
    dropException(env, name);
    return result == JNI_TRUE;
}
