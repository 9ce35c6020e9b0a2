/*
 * Keeps one counter of open pauses, driven by two notifications that the constructor subscribes
 * to. Every pause stops the director, the engine audio and MySoundUtil; they start again together
 * on the resume that brings the counter back to zero.
 */
#include "app/GameManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "sound/MySoundUtil.h"

namespace {
GameManager* instance = nullptr;
}

GameManager* GameManager::getInstance() {
    if (!instance)
        instance = new GameManager();
    return instance;
}

void GameManager::destroyInstance() {
    // The pointer is cleared before the release, so a later getInstance builds a new manager and
    // never returns the released one.
    GameManager* manager = instance;
    instance = nullptr;
    if (manager)
        manager->release();
}

GameManager::GameManager() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, &GameManager::onPauseGameNotify, "PauseNotify");
    center->addObserver(this, &GameManager::onResumeGameNotify, "ResumeNotify");
}

GameManager::~GameManager() {
    // The notification center must not keep calling a destroyed observer.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void GameManager::onPauseGameNotify(engine::Ref* /*sender*/) {
    ++pauseCount;
    engine::log("onPauseGameNotify ===>  %d", pauseCount);
    engine::Director::getInstance()->pause();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->pauseBackgroundMusic();
    MySoundUtil::getInstance()->onPause();
}

void GameManager::onResumeGameNotify(engine::Ref* /*sender*/) {
    // Not clamped: a resume without its pause leaves the count below zero.
    --pauseCount;
    engine::log("onResumeGameNotify  ===> %d", pauseCount);
    // With two pauses open, the first resume takes the count from 2 to 1 and stops here; the
    // second reaches 0 and goes on.
    if (pauseCount != 0)
        return;
    engine::Director::getInstance()->resume();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    MySoundUtil::getInstance()->onResume();
    engine::log("resumeAllEffects");
}
