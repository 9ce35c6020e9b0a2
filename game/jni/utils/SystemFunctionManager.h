// Holds the host's system-function object and the ids of its Java methods, and
// makes each call. Until the host registers its object every call only logs
// its failure line and answers its failure value.
#pragma once

#include <jni.h>

#include <string>

#include "jni/JavaHostObject.h"

class SystemFunctionManager {
  public:
    static SystemFunctionManager* getInstance();
    // Drops the singleton and its global references; the next getInstance
    // starts uninitialised.
    static void destroy();

    bool init(JNIEnv* env, jobject object);
    // Whether the host has registered its object: calls reach Java.
    bool isReady() const { return host.isBound(); }

    void sendEmail(const char* subject, const char* body);
    void popAlertDialog(const char* message);
    void makeToast(const char* message);
    void showMoreGame();
    void go2MarketDetail(const std::string& packageName);
    void rating();
    void contactUs();
    void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                              const std::string& assetPath);
    void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath);
    // Empty when the path could not be had.
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    // 0 when there is no Java environment to ask through.
    float densityScale();
    void rateUs();
    // Does nothing; there is no Java method behind it.
    void dismissRateUs();
    void doNewsBlast();
    void endSession();
    void refreshDCIM(const std::string& path);

  private:
    // Private, so that only getInstance creates the object and only destroy deletes it.
    SystemFunctionManager() = default;
    ~SystemFunctionManager() = default;
    SystemFunctionManager(const SystemFunctionManager&) = delete;
    SystemFunctionManager& operator=(const SystemFunctionManager&) = delete;

    // Goes away with the manager, which is how destroy() gives up the Java object.
    JavaHostObject host;
    // Like the ids below, null until init() passes its address to the binding to be filled in.
    jmethodID sendMailByIntentId = nullptr;
    jmethodID popAlertDialogId = nullptr;
    jmethodID makeToastId = nullptr;
    jmethodID showMoreGameId = nullptr;
    jmethodID ratingId = nullptr;
    jmethodID go2MarketDetailId = nullptr;
    jmethodID contactUsId = nullptr;
    jmethodID sendEmailAndAssetPicId = nullptr;
    jmethodID sendEmailAndFilePicId = nullptr;
    jmethodID getSdCardPathId = nullptr;
    jmethodID checkNetworkAvailableId = nullptr;
    jmethodID isTabletAvailableId = nullptr;
    jmethodID densityScaleId = nullptr;
    // Found under the Java name "rating", the same method as ratingId.
    jmethodID rateUsId = nullptr;
    jmethodID newsBlastId = nullptr;
    jmethodID endSessionId = nullptr;
    jmethodID refreshDCIMId = nullptr;

    // Null before the first getInstance and again after destroy().
    static SystemFunctionManager* instance;
};

extern "C" {
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject object);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuSystemFunction_nativeDestroy(JNIEnv* env,
                                                                                  jobject object);
}
