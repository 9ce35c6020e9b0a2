/*
 * Passes each advertising request to the single AndroidAdManager, after reporting it under its own
 * name. The report comes first, so it is made whether or not the host can be reached. The two
 * flags are static and thus shared by all instances.
 */
#include "jni/ZuAds.h"

#include <string>

#include "jni/AndroidAdManager.h"
#include "jni/HostPlatform.h"

std::atomic<bool> ZuAds::interstitialShown{false};
std::atomic<bool> ZuAds::bannerAdVisibility{false};

void ZuAds::requestAds() {
    hostbridge::reportHostCall("requestAds");
    AndroidAdManager::getInstance()->requestAds();
}

void ZuAds::removeAds() {
    hostbridge::reportHostCall("removeAds");
    AndroidAdManager::getInstance()->removeAds();
}

void ZuAds::requestInterstitialAds() {
    hostbridge::reportHostCall("requestInterstitialAds");
    AndroidAdManager::getInstance()->requestInterstitialAds();
}

void ZuAds::requestInterstitialAds(int type) {
    // Both overloads report the same name; only this one adds arg1, so type 2 appears as "2".
    hostbridge::reportHostCall("requestInterstitialAds", {std::to_string(type)});
    AndroidAdManager::getInstance()->requestInterstitialAds(type);
}

void ZuAds::setAdsVisibility(bool visible) {
    hostbridge::reportHostCall("setAdsVisibility", {visible ? "true" : "false"});
    // Records what was asked for, not what the host did with it.
    bannerAdVisibility = visible;
    AndroidAdManager::getInstance()->setAdsVisibility(visible);
}

void ZuAds::setAdsDelegate(ZuAdsDelegate* delegate) {
    // Only a pointer is stored and no host call is made, so nothing is reported.
    AndroidAdManager::getInstance()->setAdDelegate(delegate);
}

void ZuAds::destroy() {
    AndroidAdManager::destroy();
}
