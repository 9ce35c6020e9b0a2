/*
 * Connects the game's advertising calls to the Java ZuAds object, in both directions. Java's
 * nativeInit reaches the one shared manager and binds it to the object and its method ids; after
 * that the request, remove and visibility calls go out through `host` using those ids. Ad events
 * come back through the exported functions at the end, which fetch the same manager and pass the
 * event to its delegate, if one is set. Binding has to come before outgoing calls, since the ids
 * come from it, and nativeDestroy ends the manager together with its binding.
 */
#include "jni/AndroidAdManager.h"

AndroidAdManager* AndroidAdManager::instance = nullptr;

// Made on first use, so whichever comes first, a call from the game or one from Java, creates the
// manager; only nativeInit binds it to a Java object.
AndroidAdManager* AndroidAdManager::getInstance() {
    if (!instance)
        instance = new AndroidAdManager();
    return instance;
}

// Clearing the pointer matters as much as the delete: getInstance() tests it, and would otherwise
// go on returning the deleted manager. The next call makes a new one, which needs init() again.
void AndroidAdManager::destroy() {
    delete instance;
    instance = nullptr;
}

// Each row joins the id to look up, the entry of HostMethods.h that gives its name and signature,
// and the message for a failed lookup. A new Java method needs an entry there, listed in
// allHostMethods, or the row does not compile.
bool AndroidAdManager::init(JNIEnv* env, jobject object) {
    return host.bind(
        env, object, "get ZuAds class Failed!",
        {
            {&requestAdsId, hostmethods::requestAds, "get Method requestAds id Failed!"},
            {&requestInterstitialAdsId, hostmethods::requestInterstitialAds,
             "get Method requestInterstitialAds id Failed!"},
            {&requestInterstitialAdsForTypeId, hostmethods::requestInterstitialAdsForType,
             "get Method MethodRequestInterstitialAdsForType id Failed!"},
            {&removeAdsId, hostmethods::removeAds, "get Method removeAds id Failed!"},
            {&setAdsVisibilityId, hostmethods::setAdsVisibility,
             "get Method setAdsVisibility id Failed!"},
        },
        "Cache adsJava Failed!");
}

void AndroidAdManager::requestAds() {
    host.callVoid(requestAdsId, "requestAds", "ZuAds::requestAds() failed!");
}

void AndroidAdManager::removeAds() {
    host.callVoid(removeAdsId, "removeAds", "ZuAds::removeAds() failed!");
}

void AndroidAdManager::requestInterstitialAds() {
    host.callVoid(requestInterstitialAdsId, "requestInterstitialAds",
                  "ZuAds::requestInterstitialAds() failed!");
}

// Java overloads requestInterstitialAds, so this form has an id of its own, looked up with the
// signature (I)V; the id without an argument cannot stand in for it.
void AndroidAdManager::requestInterstitialAds(int type) {
    host.callVoid(requestInterstitialAdsForTypeId, "requestInterstitialAds",
                  "ZuAds::requestInterstitialAds() failed!", static_cast<jint>(type));
}

void AndroidAdManager::setAdsVisibility(bool visible) {
    host.callVoid(setAdsVisibilityId, "setAdsVisibility", "ZuAds::setAdsVisibility(bool) failed!",
                  static_cast<jboolean>(visible ? JNI_TRUE : JNI_FALSE));
}

// This and the handlers below drop the event when no delegate is set, so Java may report ads
// before the game has installed one.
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

// JNI finds these functions by their exported names, built from the Java package, class and
// method, so renaming either side alone breaks the link.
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
