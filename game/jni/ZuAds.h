// The game's door to advertising. Any number of instances may exist; every
// request goes to the one AndroidAdManager.
#pragma once

#include <atomic>

#include "jni/ZuAdsDelegate.h"

class ZuAds {
  public:
    virtual ~ZuAds() = default;

    void requestAds();
    void removeAds();
    void requestInterstitialAds();
    void requestInterstitialAds(int type);
    void setAdsVisibility(bool visible);
    void setAdsDelegate(ZuAdsDelegate* delegate);

    static void destroy();

    // Written from the host's event threads (through AdsImpl), read on the
    // main thread, hence atomic.
    static std::atomic<bool> interstitialShown;
    // The last value given to setAdsVisibility.
    static std::atomic<bool> bannerAdVisibility;
};
