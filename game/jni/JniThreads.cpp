#include "jni/JniThreads.h"

#include <pthread.h>

#include "jni/JniCompat.h"

namespace jnithreads {

namespace {

// Runs as a thread that attached itself here ends; the value is its VM.
void detachAtExit(void* value) {
    auto* vm = static_cast<JavaVM*>(value);
    void* env = nullptr;
    // Detached by someone already: nothing to undo.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
        vm->DetachCurrentThread();
}

pthread_key_t attachedKey;
pthread_once_t keyOnce = PTHREAD_ONCE_INIT;

void makeKey() {
    pthread_key_create(&attachedKey, detachAtExit);
}

}  // namespace

JNIEnv* environment(JavaVM* vm, jint version, JavaVMAttachArgs* args, jint* result) {
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    jint known = vm->GetEnv(reinterpret_cast<void**>(&env), version);
    if (result)
        *result = known;
    if (known == JNI_OK)
        return env;
    if (known != JNI_EDETACHED)
        return nullptr;
    if (jnicompat::attachCurrentThread(vm, &env, args) != JNI_OK)
        return nullptr;
    // The main thread ends with the process, which takes the VM with it;
    // every other thread runs the key's destructor as it ends.
    pthread_once(&keyOnce, makeKey);
    pthread_setspecific(attachedKey, vm);
    return env;
}

}  // namespace jnithreads
