package com.common.android.jni;

import android.app.Activity;
import android.os.Handler;
import android.os.Looper;

/**
 * The advertising host. The library asks for a banner and for full-screen ads on its game
 * thread and hears back through the native event methods. This app plays without ads: no ad
 * network is wired in, so every request is answered, on the UI thread as a network's would be,
 * with its failure event, and the game goes on as when an ad does not load. An app that shows
 * ads replaces the bodies of the request methods with its network's calls and reports the
 * network's events through the same native methods.
 */
public class ZuAds {
    // The failure code reported for every request: no ad to show.
    public static final int NO_FILL = 3;

    private final Handler ui = new Handler(Looper.getMainLooper());
    // Cleared by destroy: an answer still queued then reaches nothing.
    private volatile boolean registered;
    private volatile boolean bannerVisible;

    public ZuAds(Activity activity) {
        nativeInit();
        registered = true;
    }

    public void destroy() {
        registered = false;
        nativeDestroy();
    }

    public native void nativeInit();

    public native void nativeDestroy();

    public native void nativeAdLoadSuccessfully();

    public native void nativeAdLoadFailed(int code);

    public native void nativeClickedBannerAd();

    public native void nativeInterstitialAdLoaded();

    public native void nativeInterstitialAdFailed(int code);

    public native void nativeInterstitialAdShown();

    public native void nativeInterstitialAdDismissed();

    public void requestAds() {
        ui.post(() -> {
            if (registered) {
                nativeAdLoadFailed(NO_FILL);
            }
        });
    }

    public void requestInterstitialAds() {
        requestInterstitialAds(0);
    }

    // The type number is the game's: 0 on returning to the foreground, 1 at its other places.
    public void requestInterstitialAds(int type) {
        ui.post(() -> {
            if (registered) {
                nativeInterstitialAdFailed(NO_FILL);
            }
        });
    }

    public void removeAds() {
        setAdsVisibility(false);
    }

    public void setAdsVisibility(boolean visible) {
        bannerVisible = visible;
    }
}
