#include "jni/AndroidAdManager.h"

#include "jni/AndroidLog.h"
#include "jni/Zu_JNI_Helper.h"

namespace {

constexpr const char* logTag = "from jni";

void logError(const char* text) {
    __android_log_print(ANDROID_LOG_ERROR, logTag, "%s", text);
}

// See SystemFunctionManager: a pending Java exception must not outlive the call.
void dropHostException(JNIEnv* env, const char* method) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, logTag, "%s: the host raised an exception", method);
    }
}

}  // namespace

AndroidAdManager* AndroidAdManager::instance = nullptr;

AndroidAdManager* AndroidAdManager::getInstance() {
    if (!instance)
        instance = new AndroidAdManager();
    return instance;
}

void AndroidAdManager::destroy() {
    delete instance;
    instance = nullptr;
}

AndroidAdManager::~AndroidAdManager() {
    releaseReferences(Zu_JNI_Helper::getJNIEnv());
}

void AndroidAdManager::releaseReferences(JNIEnv* env) {
    Zu_JNI_Helper::deleteGlobalRef(env, javaClass);
    Zu_JNI_Helper::deleteGlobalRef(env, adsJava);
    javaClass = nullptr;
    adsJava = nullptr;
}

bool AndroidAdManager::init(JNIEnv* env, jobject object) {
    if (!env)
        return false;
    // A second registration replaces the first instead of leaking its references.
    releaseReferences(env);

    jclass cls = object ? env->GetObjectClass(object) : nullptr;
    if (!cls) {
        logError("get ZuAds class Failed!");
        return false;
    }
    javaClass = Zu_JNI_Helper::makeGlobalRef(env, cls);

    struct Lookup {
        jmethodID AndroidAdManager::*id;
        const char* name;
        const char* signature;
        const char* failureLine;
    };
    const Lookup lookups[] = {
        {&AndroidAdManager::requestAdsId, "requestAds", "()V", "get Method requestAds id Failed!"},
        {&AndroidAdManager::requestInterstitialAdsId, "requestInterstitialAds", "()V",
         "get Method requestInterstitialAds id Failed!"},
        {&AndroidAdManager::requestInterstitialAdsForTypeId, "requestInterstitialAds", "(I)V",
         "get Method MethodRequestInterstitialAdsForType id Failed!"},
        {&AndroidAdManager::removeAdsId, "removeAds", "()V", "get Method removeAds id Failed!"},
        {&AndroidAdManager::setAdsVisibilityId, "setAdsVisibility", "(Z)V",
         "get Method setAdsVisibility id Failed!"},
    };
    for (const Lookup& lookup : lookups) {
        jmethodID id =
            env->GetMethodID(static_cast<jclass>(javaClass), lookup.name, lookup.signature);
        if (!id) {
            env->ExceptionClear();
            logError(lookup.failureLine);
            return false;
        }
        this->*lookup.id = id;
    }

    adsJava = env->NewGlobalRef(object);
    if (!adsJava) {
        logError("Cache adsJava Failed!");
        return false;
    }
    return true;
}

JNIEnv* AndroidAdManager::callEnvironment(const char* failureLine) {
    JNIEnv* env = adsJava ? Zu_JNI_Helper::getJNIEnv() : nullptr;
    if (!env)
        logError(failureLine);
    return env;
}

void AndroidAdManager::requestAds() {
    if (JNIEnv* env = callEnvironment("ZuAds::requestAds() failed!")) {
        env->CallVoidMethod(adsJava, requestAdsId);
        dropHostException(env, "requestAds");
    }
}

void AndroidAdManager::removeAds() {
    if (JNIEnv* env = callEnvironment("ZuAds::removeAds() failed!")) {
        env->CallVoidMethod(adsJava, removeAdsId);
        dropHostException(env, "removeAds");
    }
}

void AndroidAdManager::requestInterstitialAds() {
    if (JNIEnv* env = callEnvironment("ZuAds::requestInterstitialAds() failed!")) {
        env->CallVoidMethod(adsJava, requestInterstitialAdsId);
        dropHostException(env, "requestInterstitialAds");
    }
}

void AndroidAdManager::requestInterstitialAds(int type) {
    if (JNIEnv* env = callEnvironment("ZuAds::requestInterstitialAds() failed!")) {
        env->CallVoidMethod(adsJava, requestInterstitialAdsForTypeId, static_cast<jint>(type));
        dropHostException(env, "requestInterstitialAds");
    }
}

void AndroidAdManager::setAdsVisibility(bool visible) {
    if (JNIEnv* env = callEnvironment("ZuAds::setAdsVisibility(bool) failed!")) {
        env->CallVoidMethod(adsJava, setAdsVisibilityId,
                            static_cast<jboolean>(visible ? JNI_TRUE : JNI_FALSE));
        dropHostException(env, "setAdsVisibility");
    }
}

void AndroidAdManager::onBannerLoadSuccessfully() {
    if (delegate)
        delegate->onBannerLoadSuccessfully();
}

void AndroidAdManager::onBannerLoadFailed(int code) {
    if (delegate)
        delegate->onBannerLoadFailed(code);
}

void AndroidAdManager::onBannerClicked() {
    if (delegate)
        delegate->onBannerClicked();
}

void AndroidAdManager::onBannerDismissed() {
    if (delegate)
        delegate->onBannerDismissed();
}

void AndroidAdManager::onInterstitialAdLoaded() {
    if (delegate)
        delegate->onInterstitialAdLoaded();
}

void AndroidAdManager::onInterstitialAdFailed(int code) {
    if (delegate)
        delegate->onInterstitialAdFailed(code);
}

void AndroidAdManager::onInterstitialShown() {
    if (delegate)
        delegate->onInterstitialShown();
}

void AndroidAdManager::onInterstitialDismissed() {
    if (delegate)
        delegate->onInterstitialDismissed();
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInit(JNIEnv* env, jobject object) {
    AndroidAdManager::getInstance()->init(env, object);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeDestroy(JNIEnv*, jobject) {
    AndroidAdManager::destroy();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeAdLoadSuccessfully(JNIEnv*,
                                                                                  jobject) {
    AndroidAdManager::getInstance()->onBannerLoadSuccessfully();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeAdLoadFailed(JNIEnv*, jobject,
                                                                            jint code) {
    AndroidAdManager::getInstance()->onBannerLoadFailed(code);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeClickedBannerAd(JNIEnv*, jobject) {
    AndroidAdManager::getInstance()->onBannerClicked();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdLoaded(JNIEnv*,
                                                                                    jobject) {
    AndroidAdManager::getInstance()->onInterstitialAdLoaded();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdFailed(JNIEnv*,
                                                                                    jobject,
                                                                                    jint code) {
    AndroidAdManager::getInstance()->onInterstitialAdFailed(code);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdShown(JNIEnv*,
                                                                                   jobject) {
    AndroidAdManager::getInstance()->onInterstitialShown();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdDismissed(JNIEnv*,
                                                                                       jobject) {
    AndroidAdManager::getInstance()->onInterstitialDismissed();
}
}
