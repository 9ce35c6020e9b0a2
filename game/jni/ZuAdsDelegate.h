// Receiver of the host's advertising events. They arrive on the host's
// threads, so an implementation may only touch state that is safe to write
// from there.
#pragma once

class ZuAdsDelegate {
  public:
    virtual void onBannerLoadSuccessfully() = 0;
    virtual void onBannerLoadFailed(int code) = 0;
    virtual void onBannerClicked() = 0;
    virtual void onBannerDismissed() = 0;
    virtual void onInterstitialAdLoaded() = 0;
    virtual void onInterstitialAdFailed(int code) = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialDismissed() = 0;

  protected:
    ~ZuAdsDelegate() = default;
};
