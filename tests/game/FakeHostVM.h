// A Java VM stand-in for the looping-sound route: just enough of the JNI
// function tables for the bridge to find the host class, look its static
// methods up and call them. Every call the host would receive is written down
// as "method(name)" or "method(name, true|false)", so a test sees exactly what
// reached the host and in which order, without starting a real VM.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

#include "jni/LoadedJavaVM.h"

namespace game::testing {

class FakeHostVM {
  public:
    static constexpr const char* kHostClass = "com/norvamble/android_brasslo/HostLoopSound";

    explicit FakeHostVM(bool hostClassPresent = true) : hostClassPresent_(hostClassPresent) {
        current() = this;
        invoke_.GetEnv = &getEnv;
        invoke_.AttachCurrentThread = &attachCurrentThread;
        vmStorage_.functions = &invoke_;
        native_.FindClass = &findClass;
        native_.ExceptionClear = &exceptionClear;
        native_.DeleteLocalRef = &deleteLocalRef;
        native_.GetStaticMethodID = &getStaticMethodId;
        native_.CallStaticVoidMethod = &callStaticVoidMethod;
        native_.CallStaticVoidMethodV = &callStaticVoidMethodV;
        native_.NewStringUTF = &newStringUtf;
        envStorage_.functions = &native_;
        setLoadedJavaVM(&vmStorage_);
    }
    ~FakeHostVM() {
        setLoadedJavaVM(nullptr);
        current() = nullptr;
    }
    FakeHostVM(const FakeHostVM&) = delete;
    FakeHostVM& operator=(const FakeHostVM&) = delete;

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Local references made and not deleted: a bridge that leaks them would
    // exhaust a real VM's local frame on a long-lived thread.
    int openLocalRefs() const { return openRefs_; }

  private:
    struct Method {
        std::string name;
        std::string signature;
    };

    static FakeHostVM*& current() {
        static FakeHostVM* vm = nullptr;
        return vm;
    }

    static jint JNICALL getEnv(JavaVM*, void** env, jint) {
        *env = &current()->envStorage_;
        return JNI_OK;
    }
    static jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
        *env = &current()->envStorage_;
        return JNI_OK;
    }
    static jclass JNICALL findClass(JNIEnv*, const char* name) {
        FakeHostVM* vm = current();
        if (!vm->hostClassPresent_ || std::string(name) != kHostClass)
            return nullptr;
        ++vm->openRefs_;
        return reinterpret_cast<jclass>(&vm->classToken_);
    }
    static void JNICALL exceptionClear(JNIEnv*) {}
    static void JNICALL deleteLocalRef(JNIEnv*, jobject) { --current()->openRefs_; }
    static jmethodID JNICALL getStaticMethodId(JNIEnv*, jclass, const char* name,
                                               const char* signature) {
        FakeHostVM* vm = current();
        vm->methods_.push_back(Method{name, signature});
        return reinterpret_cast<jmethodID>(&vm->methods_.back());
    }
    static jstring JNICALL newStringUtf(JNIEnv*, const char* text) {
        FakeHostVM* vm = current();
        ++vm->openRefs_;
        vm->strings_.emplace_back(text);
        return reinterpret_cast<jstring>(&vm->strings_.back());
    }
    static void JNICALL callStaticVoidMethod(JNIEnv* env, jclass cls, jmethodID id, ...) {
        va_list args;
        va_start(args, id);
        callStaticVoidMethodV(env, cls, id, args);
        va_end(args);
    }
    // The C++ face of JNIEnv passes its variadic arguments on as a va_list.
    static void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
        const Method& method = *reinterpret_cast<const Method*>(id);
        const std::string& name = *reinterpret_cast<const std::string*>(va_arg(args, jstring));
        std::string call = method.name + "(" + name;
        if (method.signature == "(Ljava/lang/String;Z)V")
            call += va_arg(args, int) ? ", true" : ", false";
        else if (method.signature != "(Ljava/lang/String;)V")
            call += ", unexpected signature " + method.signature;
        current()->calls_.push_back(call + ")");
    }

    bool hostClassPresent_;
    int classToken_ = 0;
    int openRefs_ = 0;
    JNIInvokeInterface_ invoke_{};
    JNINativeInterface_ native_{};
    JavaVM vmStorage_{};
    JNIEnv envStorage_{};
    std::deque<Method> methods_;
    std::deque<std::string> strings_;
    std::vector<std::string> calls_;
};

}  // namespace game::testing
