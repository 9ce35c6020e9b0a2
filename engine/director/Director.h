// The scene director: owns the scheduler, the action manager and the event
// dispatcher, holds the one running scene and drives the frame loop.
//
// One frame (runFrame): the clock's delta → scheduler (per-frame updates,
// timers, then actions) unless paused → a pending scene replacement → drawing
// → the autorelease pool is emptied. Input is dispatched by the host before
// the frame, and keeps working while the director is paused.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class RenderView;
class Renderer;
class Scene;
class Scheduler;

class Director {
  public:
    static Director* getInstance();
    // Null before the first getInstance() or after destroyInstance().
    static Director* getInstanceIfExists();
    // Tears everything down (running scene, timers, actions, listeners, the
    // texture cache's references); tests and hosts call it at exit, before
    // they shut the render backend down.
    static void destroyInstance();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // --- scenes ---------------------------------------------------------
    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame's updates. The old scene
    // gets its exit hooks and is cleaned up and released; a transition scene
    // defers that until it has finished. From the call to the end of the
    // transition the dispatcher hands out no touches, and holds keys for
    // the scene that comes.
    //
    // A transition moves only while the director runs. Whatever pauses it
    // must be able to give the pause back with the old scene going: the
    // game's dialog opens on no scene that is leaving and returns its pause
    // as its scene starts to leave, so only the host's background holds a
    // slide, and the return from it lets the slide go on.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // Whether a replaceScene waits for the end of the frame.
    bool hasPendingScene() const { return nextScene_ != nullptr; }
    bool isInTransition() const;

    // --- frame loop -----------------------------------------------------
    // Stops actions and timers; input dispatch goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops and restarts the frame loop (the app in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Asks the host to quit after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // One frame with the delta measured on the clock (in simulated time the
    // clock is first advanced by one animation interval).
    void runFrame();
    // One frame with an explicit delta; simulated time advances by it.
    void runFrame(float dt);
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // --- view -----------------------------------------------------------
    void setRenderView(RenderView* view);
    RenderView* getRenderView() const { return renderView_; }
    // Visible area in design units (the view's design resolution).
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // The backend that draws the running scene; none in core-only runs.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Skips drawing (the runner skips frames nobody looks at).
    void setDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    // Draws the running scene now, whatever the frame loop is doing: one
    // frame on the renderer, cleared to black around the design area.
    void drawScene();
    // Maps design units to the renderer's target pixels (show-all viewport,
    // y down); what the running scene is visited with.
    AffineTransform getDesignToTargetTransform() const;

    // The most anonymous resident memory (ProcessMemory) a frame has ended
    // with, sampled after every frame while sampling is on (a trace: a read
    // of the system's figures each frame would halve an undrawn run's
    // speed); 0 otherwise.
    void setSamplingMemory(bool sampling) { samplingMemory_ = sampling; }
    uint64_t getPeakAnonymous() const { return peakAnonymous_; }

  private:
    Director();
    ~Director();
    // The frame's work, whichever clock gave its delta.
    void playFrame(float dt);
    void applyNextScene();
    // Reports "scene" with the new running scene's class name.
    void reportSceneChanged();
    // Reports "memory" once the old scene is gone and the cache trimmed:
    // pictures cached, and of them in use (by the new scene, or loaded for
    // it this frame), the engine's live objects, the process's memory, and
    // the most anonymous memory any frame since the last report ended with.
    void reportMemory();

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    RenderView* renderView_ = nullptr;
    Renderer* renderer_ = nullptr;
    bool samplingMemory_ = false;
    uint64_t peakAnonymous_ = 0;
    uint64_t peakAnonymousSinceReport_ = 0;

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained

    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    bool drawingEnabled_ = true;
    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
    int64_t lastFrameMicros_ = -1;
};

}  // namespace engine
