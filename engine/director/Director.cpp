#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/ProcessMemory.h"
#include "engine/base/Report.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/RenderView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
Director* instance = nullptr;
}

Director* Director::getInstance() {
    if (!instance)
        instance = new Director();
    return instance;
}

Director* Director::getInstanceIfExists() {
    return instance;
}

void Director::destroyInstance() {
    delete instance;
    instance = nullptr;
}

Director::Director() {
    // The instance must be reachable while its members are built: node
    // destructors and the dispatcher look it up.
    instance = this;
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    eventDispatcher_ = new EventDispatcher();
    // Actions advance after the frame's timers.
    scheduler_->scheduleUpdate([this](float dt) { actionManager_->update(dt); }, nullptr, 1 << 30,
                               false);
}

Director::~Director() {
    if (nextScene_) {
        Scene* next = nextScene_;
        nextScene_ = nullptr;
        next->release();
    }
    if (runningScene_) {
        Scene* running = runningScene_;
        runningScene_ = nullptr;
        running->onExit();
        running->cleanup();
        running->release();
    }
    AutoreleasePool::getInstance().clear();
    if (renderView_)
        renderView_->release();
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    delete eventDispatcher_;
    delete actionManager_;
    delete scheduler_;
    // Anything released from here on finds no director.
    instance = nullptr;
    AutoreleasePool::getInstance().clear();
    // The cache's pictures belong to this director's scenes; they go before
    // the backend that made them.
    TextureCache::getInstance().removeAllTextures();
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    nextScene_ = scene;
    applyNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == runningScene_)
        return;
    scene->retain();
    if (nextScene_)
        nextScene_->release();
    nextScene_ = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(runningScene_) != nullptr;
}

void Director::applyNextScene() {
    if (!nextScene_)
        return;
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    bool arrivingFromTransition = oldTransition && next == oldTransition->getInScene();

    runningScene_ = next;
    if (old) {
        if (nextTransition) {
            // The transition takes over the old scene and exits it when done.
        } else {
            old->onExit();
            old->cleanup();
        }
        old->release();
    }
    if (arrivingFromTransition) {
        // The incoming scene has been running since the slide began.
        next->onEnterTransitionDidFinish();
    } else {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    reportSceneChanged();
    // Pictures only the old scene used stay for one more change while they
    // fit the cache's budget, so going back decodes nothing; those of the
    // scene before go. Those of the new scene are held by it (or by this
    // frame's pool). Fonts and the renderer's queues go too: opened and grown
    // for the old scene's text and draws, kept they would make every later
    // game hold more than the first.
    if (old) {
        TextureCache::getInstance().sceneChanged();
        if (TextRasterizer* text = TextRasterizer::getInstance())
            text->closeFonts();
        if (renderer_)
            renderer_->releaseScratch();
    }
    reportMemory();
    // The keys pressed while the change was under way are the new scene's.
    if (!nextTransition)
        eventDispatcher_->deliverHeldKeys();
}

void Director::reportSceneChanged() {
    if (!hasReportSinks())
        return;
    report("scene", {{"name", runningScene_ ? getClassName(typeid(*runningScene_)) : ""}});
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    if (!paused_)
        return;
    paused_ = false;
    // The paused time is not handed to the next frame as one long step.
    lastFrameMicros_ = -1;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    lastFrameMicros_ = -1;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0)
        animationInterval_ = seconds;
}

void Director::runFrame() {
    if (!animating_)
        return;
    Clock& clock = Clock::getInstance();
    if (clock.isSimulated()) {
        runFrame(static_cast<float>(animationInterval_));
        return;
    }
    int64_t now = clock.getTimeOfDayMicros();
    float dt = lastFrameMicros_ < 0 ? static_cast<float>(animationInterval_)
                                    : static_cast<float>(now - lastFrameMicros_) / 1e6f;
    lastFrameMicros_ = now;
    // A stall (debugger, slow disk) must not teleport the game.
    if (dt > 0.25f)
        dt = static_cast<float>(animationInterval_);
    playFrame(dt);
}

void Director::runFrame(float dt) {
    if (!animating_)
        return;
    // Simulated time follows the frame loop, so everything that reads the
    // time of day sees the same time the actions and timers see.
    Clock::getInstance().advance(dt);
    playFrame(dt);
}

void Director::playFrame(float dt) {
    deltaTime_ = dt < 0.0f ? 0.0f : dt;
    if (!paused_) {
        scheduler_->update(deltaTime_);
    }
    applyNextScene();
    if (drawingEnabled_)
        drawScene();
    ++totalFrames_;
    AutoreleasePool::getInstance().clear();
    if (samplingMemory_) {
        // The system keeps a peak of all resident pages only, code included.
        uint64_t anonymous = getAnonymousResident();
        peakAnonymous_ = std::max(peakAnonymous_, anonymous);
        peakAnonymousSinceReport_ = std::max(peakAnonymousSinceReport_, anonymous);
    }
}

void Director::reportMemory() {
    if (!hasReportSinks())
        return;
    const TextureCache& cache = TextureCache::getInstance();
    ProcessMemory process = getProcessMemory();
    report("memory",
           {{"scene", runningScene_ ? getClassName(typeid(*runningScene_)) : ""},
            {"textures", static_cast<uint64_t>(cache.getTextureCount())},
            {"textureBytes", static_cast<uint64_t>(cache.getMemoryUsed())},
            {"textureBytesInUse", static_cast<uint64_t>(cache.getMemoryInUse())},
            {"textureBudget", static_cast<uint64_t>(cache.getMemoryBudget())},
            {"rendererBytes", static_cast<uint64_t>(renderer_ ? renderer_->getDerivedBytes() : 0)},
            {"objects", Ref::getLiveCount()},
            {"resident", process.resident},
            {"anonymous", process.anonymous},
            {"peakAnonymous", std::max(peakAnonymousSinceReport_, process.anonymous)},
            {"peakResident", process.peakResident}});
    peakAnonymousSinceReport_ = 0;
}

AffineTransform Director::getDesignToTargetTransform() const {
    // Design units (y up) to target pixels (y down), letterboxed by show-all.
    Size target = renderer_ ? renderer_->getTargetSize() : Size();
    if (!renderView_) {
        return AffineTransform{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, target.height};
    }
    Rect viewport = renderView_->getViewportInPixels();
    Size frame = renderView_->getWindowSize();
    // A target of another size than the view's frame (a window resized
    // before the view hears of it) shows the frame whole, fitted the same
    // way: never stretched, never cut.
    float f = 1.0f, dx = 0.0f, dy = 0.0f;
    if (frame.width > 0.0f && frame.height > 0.0f && target.width > 0.0f && target.height > 0.0f &&
        (target.width != frame.width || target.height != frame.height)) {
        f = std::min(target.width / frame.width, target.height / frame.height);
        dx = (target.width - frame.width * f) / 2.0f;
        dy = (target.height - frame.height * f) / 2.0f;
    }
    float s = renderView_->getFrameScale() * f;
    float height = renderView_->getDesignResolutionSize().height;
    return AffineTransform{s,
                           0.0f,
                           0.0f,
                           -s,
                           dx + viewport.origin.x * f,
                           dy + (viewport.origin.y + height * renderView_->getFrameScale()) * f};
}

void Director::drawScene() {
    if (!renderer_)
        return;
    renderer_->beginFrame(Color4B{0, 0, 0, 255});
    if (runningScene_) {
        AffineTransform toTarget = getDesignToTargetTransform();
        // Bars where the design area does not fill the window stay bars: a
        // background made to cover the window the game was laid out for
        // would reach into them. (A bar under half a pixel is a rounding.)
        Rect drawn;
        if (renderView_)
            drawn = toTarget.apply(Rect(Point(), renderView_->getDesignResolutionSize()));
        bool bars = renderView_ && (drawn.getMinX() >= 0.5f || drawn.getMinY() >= 0.5f);
        if (bars)
            renderer_->pushClipRect(drawn);
        runningScene_->visit(renderer_, toTarget);
        if (bars)
            renderer_->popClipRect();
    }
    renderer_->endFrame();
}

void Director::setRenderView(RenderView* view) {
    if (view == renderView_)
        return;
    if (view)
        view->retain();
    if (renderView_)
        renderView_->release();
    renderView_ = view;
}

Size Director::getVisibleSize() const {
    return renderView_ ? renderView_->getVisibleSize() : Size();
}

Point Director::getVisibleOrigin() const {
    return renderView_ ? renderView_->getVisibleOrigin() : Point();
}

}  // namespace engine
