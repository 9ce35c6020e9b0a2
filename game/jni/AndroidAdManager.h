// Holds the host's advertising object and the ids of its Java methods, makes
// the requests and passes the host's ad events on to an optional delegate.
#pragma once

#include <jni.h>

#include "jni/JavaHostObject.h"
#include "jni/ZuAdsDelegate.h"

// Joins two directions of traffic between the game and the Java advertising object. Requests go
// out through `host` with the method ids stored beside it; events come in through the exported
// functions at the end, which the Java side calls. The manager is itself a ZuAdsDelegate, so the
// events it receives and those it passes on have the same eight-method shape.
class AndroidAdManager : public ZuAdsDelegate {
  public:
    static AndroidAdManager* getInstance();
    // Drops the singleton and its global references.
    static void destroy();

    // The env must belong to the calling thread, as with any JNI call.
    bool init(JNIEnv* env, jobject object);
    // Keeps a bare pointer and takes no ownership: the delegate's destructor is protected, so it
    // cannot be deleted from here. The owner has to keep the delegate alive until another one, or
    // null, is set.
    void setAdDelegate(ZuAdsDelegate* newDelegate) { delegate = newDelegate; }

    void requestAds();
    void removeAds();
    void requestInterstitialAds();
    void requestInterstitialAds(int type);
    void setAdsVisibility(bool visible);

    void onBannerLoadSuccessfully() override;
    void onBannerLoadFailed(int code) override;
    void onBannerClicked() override;
    void onBannerDismissed() override;
    void onInterstitialAdLoaded() override;
    void onInterstitialAdFailed(int code) override;
    void onInterstitialShown() override;
    void onInterstitialDismissed() override;

  private:
    // Constructor and destructor are private and copying is deleted, so creating and deleting the
    // object is left to this class's own static functions.
    AndroidAdManager() = default;
    virtual ~AndroidAdManager() = default;
    AndroidAdManager(const AndroidAdManager&) = delete;
    AndroidAdManager& operator=(const AndroidAdManager&) = delete;

    ZuAdsDelegate* delegate = nullptr;
    // Its destructor releases the global references, so they go when the manager is deleted.
    JavaHostObject host;
    // A method id is valid only while its Java class stays loaded; the class reference held by
    // `host` ensures that.
    jmethodID requestAdsId = nullptr;
    jmethodID removeAdsId = nullptr;
    jmethodID requestInterstitialAdsId = nullptr;
    // Java overloads differ in signature, so the variant with a type needs an id of its own.
    jmethodID requestInterstitialAdsForTypeId = nullptr;
    jmethodID setAdsVisibilityId = nullptr;

    static AndroidAdManager* instance;
};

extern "C" {
// The JVM finds these functions by name: package com.common.android.jni, class ZuAds, then the
// method. Renaming either side alone breaks the link. The jobject parameter marks them as instance
// methods; a static one would receive a jclass.
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInit(JNIEnv* env, jobject object);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeDestroy(JNIEnv* env, jobject object);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeAdLoadSuccessfully(JNIEnv* env,
                                                                                  jobject object);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeAdLoadFailed(JNIEnv* env,
                                                                            jobject object,
                                                                            jint code);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeClickedBannerAd(JNIEnv* env,
                                                                               jobject object);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdLoaded(JNIEnv* env,
                                                                                    jobject object);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdFailed(JNIEnv* env,
                                                                                    jobject object,
                                                                                    jint code);
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuAds_nativeInterstitialAdShown(JNIEnv* env,
                                                                                   jobject object);
JNIEXPORT void JNICALL
Java_com_common_android_jni_ZuAds_nativeInterstitialAdDismissed(JNIEnv* env, jobject object);
}
