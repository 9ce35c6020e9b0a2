// The game's ad delegate: it only tracks whether a full-screen ad is showing.
#pragma once

#include "jni/ZuAdsDelegate.h"

class AdsImpl : public ZuAdsDelegate {
  public:
    static AdsImpl* getInstance();
    static AdsImpl* instance;

    void onBannerLoadSuccessfully() override {}
    void onBannerLoadFailed(int) override {}
    void onBannerClicked() override {}
    void onBannerDismissed() override {}
    void onInterstitialAdLoaded() override {}
    void onInterstitialAdFailed(int) override {}
    void onInterstitialShown() override;
    void onInterstitialDismissed() override;
};
