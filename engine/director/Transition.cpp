/*
 * Runs a scene change as a scene of its own: while the transition is the director's running scene
 * it holds the outgoing and incoming scenes, draws both and lets a subclass place them by
 * progress. At full progress it asks the director to put the incoming scene in its place. Its exit
 * and cleanup hooks pass on to the scenes that end with it.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (inScene_)
        inScene_->release();
    if (outScene_)
        outScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init())
        return false;
    duration_ = std::max(duration, 0.0f);
    inScene_ = scene;
    inScene_->retain();
    outScene_ = Director::getInstance()->getRunningScene();
    if (outScene_ == inScene_)
        outScene_ = nullptr;
    if (outScene_)
        outScene_->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_)
        outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    updateProgress(0.0f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_)
        return;
    elapsed_ += dt;
    // With a duration of 0.5, 0.25 elapsed gives 0.5 and 0.6 elapsed is capped at 1. A zero
    // duration completes on the first update without dividing.
    float progress = duration_ > 0.0f ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    updateProgress(progress);
    if (progress >= 1.0f)
        finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    inScene_->setPosition(Point());
    // A scene the game asked for during this last frame goes first: the
    // incoming scene is then left with the transition.
    Director* director = Director::getInstance();
    if (!director->hasPendingScene())
        director->replaceScene(inScene_);
}

bool TransitionScene::isInSceneCurrent() const {
    Director* director = Director::getInstanceIfExists();
    return director && director->getRunningScene() == inScene_;
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_ && outScene_->isRunning())
        outScene_->onExit();
    // Replaced before the incoming scene became current (mid-way, or by a
    // scene asked for in the last frame): it goes with the transition.
    if (!isInSceneCurrent() && inScene_->isRunning())
        inScene_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_)
        outScene_->cleanup();
    // The director sets its running scene before it calls the old one's hooks, so after a normal
    // finish the incoming scene is already current and must not be cleaned up.
    if (!isInSceneCurrent())
        inScene_->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (outScene_)
        outScene_->visit(renderer, parentTransform);
    inScene_->visit(renderer, parentTransform);
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    auto* transition = new TransitionSlideInR();
    return autoreleased(transition, transition->initWithDuration(duration, scene));
}

void TransitionSlideInR::updateProgress(float progress) {
    float width = Director::getInstance()->getVisibleSize().width;
    // At width 800 and progress 0.25 the incoming scene stands at x 600 and the outgoing one at
    // -200, so their edges stay joined.
    inScene_->setPosition(Point(width * (1.0f - progress), 0.0f));
    if (outScene_)
        outScene_->setPosition(Point(-width * progress, 0.0f));
}

}  // namespace engine
