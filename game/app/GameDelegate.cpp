#include "app/GameDelegate.h"

#include "app/GameGlobals.h"
#include "app/GameManager.h"
#include "app/StartOptions.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "jni/ZuAds.h"
#include "jni/utils/ZuSystemFunction.h"
#include "ui/ExtensionScene.h"
#include "utils/Utils.h"

GameDelegate::~GameDelegate() {
    GameManager::destroyInstance();
}

engine::Size GameDelegate::getDesignSize() {
    // 1027, not 1024: the pictures were drawn for this width.
    return engine::Size(1027.0f, 768.0f);
}

bool GameDelegate::isSupportHD() {
    return false;
}

bool GameDelegate::isLanguageSupported(engine::LanguageType language) const {
    return Utils::getLanguageCode(language) != nullptr;
}

void GameDelegate::onStart() {
    removeStaleTemporaries();
    GameManager::getInstance();
    closeAds = false;
    // The loading scene, unless the host asked for another first scene.
    engine::Director::getInstance()->runWithScene(createFirstScene());
    Utils::srand48(Utils::getCurrentTime());
}

void GameDelegate::applicationWillEnterForeground() {
    engine::NotificationCenter::getInstance()->postNotification("ResumeNotify");
    LaunchDelegate::applicationWillEnterForeground();
    if (!closeAds) {
        // The interface keeps no state of its own: a temporary asks the host.
        ZuAds* ads = new ZuAds();
        ads->requestInterstitialAds(0);
        delete ads;
    }
}
