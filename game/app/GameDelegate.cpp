#include "app/GameDelegate.h"

#include <cstdlib>

#include "app/GameGlobals.h"
#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "scenes/LoadingScene.h"
#include "utils/Utils.h"

namespace {
void requestForegroundInterstitial();
}

engine::Size GameDelegate::getDesignSize() {
    // 1027, not 1024: the pictures were drawn for this width.
    return engine::Size(1027.0f, 768.0f);
}

bool GameDelegate::isSupportHD() {
    return false;
}

void GameDelegate::onStart() {
    GameManager::getInstance();
    closeAds = false;
    engine::Director::getInstance()->runWithScene(LoadingScene::create());
    srand48(Utils::getCurrentTime());
}

void GameDelegate::applicationWillEnterForeground() {
    engine::NotificationCenter::getInstance()->postNotification("ResumeNotify");
    LaunchDelegate::applicationWillEnterForeground();
    if (!closeAds)
        requestForegroundInterstitial();
}

// ---- the host's advertising bridge ---------------------------------------
// Kept apart: until the bridge is part of the build this is the one place
// that reaches it, and it only says what it would have asked for.

#if __has_include("jni/ZuAds.h")
#include "jni/ZuAds.h"

namespace {
void requestForegroundInterstitial() {
    // The interface keeps no state of its own: a temporary asks the host.
    ZuAds* ads = new ZuAds();
    ads->requestInterstitialAds(0);
    delete ads;
}
}  // namespace
#else
#include "engine/base/Log.h"

namespace {
void requestForegroundInterstitial() {
    engine::log("ZuAds: requestInterstitialAds(0) (no advertising bridge in this build)");
}
}  // namespace
#endif
