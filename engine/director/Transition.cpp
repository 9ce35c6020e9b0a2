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
    float progress = duration_ > 0.0f ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    updateProgress(progress);
    if (progress >= 1.0f)
        finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    inScene_->setPosition(Point());
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_ && outScene_->isRunning())
        outScene_->onExit();
    // Replaced before it finished: the incoming scene never became current.
    if (!finished_ && inScene_->isRunning())
        inScene_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_)
        outScene_->cleanup();
    if (!finished_)
        inScene_->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (outScene_)
        outScene_->visit(renderer, parentTransform);
    inScene_->visit(renderer, parentTransform);
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    auto* transition = new TransitionSlideInR();
    if (transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

void TransitionSlideInR::updateProgress(float progress) {
    float width = Director::getInstance()->getVisibleSize().width;
    inScene_->setPosition(Point(width * (1.0f - progress), 0.0f));
    if (outScene_)
        outScene_->setPosition(Point(-width * progress, 0.0f));
}

}  // namespace engine
