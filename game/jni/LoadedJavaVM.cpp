#include "jni/LoadedJavaVM.h"

#include <atomic>

namespace {
// Written by the host's loading thread, read on the main thread.
std::atomic<JavaVM*> loadedVm{nullptr};
}  // namespace

JavaVM* getLoadedJavaVM() {
    return loadedVm.load();
}

void setLoadedJavaVM(JavaVM* vm) {
    loadedVm.store(vm);
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    setLoadedJavaVM(vm);
    return JNI_VERSION_1_4;
}
