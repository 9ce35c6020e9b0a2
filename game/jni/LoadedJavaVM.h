// The Java VM handle recorded when the host loads the library. The looping-sound
// bridge reads it on every call; nothing here owns or destroys the VM.
#pragma once

#include <jni.h>

JavaVM* getLoadedJavaVM();
// For hosts (and tests) that hand the VM over without loading the library.
void setLoadedJavaVM(JavaVM* vm);

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
