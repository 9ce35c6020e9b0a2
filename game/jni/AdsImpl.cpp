/*
 * Mirrors an interstitial's shown and dismissed events in one static flag of ZuAds, through a
 * single shared instance.
 */
#include "jni/AdsImpl.h"

#include "jni/ZuAds.h"

AdsImpl* AdsImpl::instance = nullptr;

AdsImpl* AdsImpl::getInstance() {
    if (!instance)
        instance = new AdsImpl();
    return instance;
}

void AdsImpl::onInterstitialShown() {
    ZuAds::interstitialShown = true;
}

void AdsImpl::onInterstitialDismissed() {
    ZuAds::interstitialShown = false;
}
