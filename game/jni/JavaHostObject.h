// The plumbing the host bridges share: global references to a Java host
// object and its class, the look-up of its method ids, and the checks around
// each call. Until bind succeeds every call only logs its failure line.
#pragma once

#include <jni.h>

#include <initializer_list>

#include "jni/HostMethods.h"

class JavaHostObject {
  public:
    struct Method {
        jmethodID* id;
        hostmethods::ListedMethod method;
        const char* failureLine;  // logged when the host lacks the method
    };

    JavaHostObject() = default;
    ~JavaHostObject();
    JavaHostObject(const JavaHostObject&) = delete;
    JavaHostObject& operator=(const JavaHostObject&) = delete;

    // Replaces an earlier binding: takes `object`'s class, then each method in
    // order, then `object` itself. The first step that fails logs its line
    // (classFailureLine, the method's failureLine, objectFailureLine) and
    // answers false; the object stays unbound.
    bool bind(JNIEnv* env, jobject object, const char* classFailureLine,
              std::initializer_list<Method> methods, const char* objectFailureLine);
    void release(JNIEnv* env);

    bool isBound() const { return object_ != nullptr; }
    jobject get() const { return object_; }

    // The calling thread's environment when bound; otherwise null, with
    // `failureLine` logged.
    JNIEnv* callEnvironment(const char* failureLine) const;

    template <typename... Args>
    void callVoid(jmethodID method, const char* name, const char* failureLine, Args... args) {
        if (JNIEnv* env = callEnvironment(failureLine)) {
            env->CallVoidMethod(object_, method, args...);
            dropException(env, name);
        }
    }
    // One to three texts, each passed as a Java string (null as "").
    void callWithStrings(jmethodID method, const char* name, const char* failureLine,
                         std::initializer_list<const char*> texts);
    // True when the call cannot be made.
    bool callBool(jmethodID method, const char* name, const char* failureLine);

    // A Java exception left pending would make every later JNI call on this
    // thread undefined; the host's exceptions are dropped with one line.
    static void dropException(JNIEnv* env, const char* method);
    static void logError(const char* text);

  private:
    jobject class_ = nullptr;
    jobject object_ = nullptr;
};
