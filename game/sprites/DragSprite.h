// A picture the player pulls out of a horizontally scrolling strip and drags
// about. A steep finger movement picks it up; a flat one is left to the strip
// below, so the strip can scroll. While it is dragged it follows the finger
// and reports the first target rectangle the finger is in; when the finger
// lifts, or its touch is cancelled, it jumps back home. The owner can freeze it while it animates
// it.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class DragSprite : public engine::Sprite {
  public:
    // `data` is the very pointer given to addBumpRect.
    using BumpCallback = std::function<void(engine::Ref* sender, void* data)>;
    // Began (0) when a drag is recognised, moved (1) while it follows the
    // finger, ended (2) when the finger lifts; never cancelled.
    using TouchCallback = std::function<void(engine::Ref* sender, engine::ui::TouchEventType)>;

    // Listens for touches at once. A picture that cannot be loaded leaves an
    // empty sprite, still usable.
    static DragSprite* create(const std::string& fileName);

    void initSprite();
    // Registers a fresh listener, first removing the one registered before,
    // so that the sprite never answers one touch twice.
    void enableTouch();
    void removeTouchListener();

    void setFix(bool fixed) { fix = fixed; }
    bool isFix() const { return fix; }

    // A target in world coordinates, tested in the order added. The owner
    // keeps the rectangle alive as long as the sprite.
    void addBumpRect(const engine::Rect* rect);
    const std::vector<const engine::Rect*>& getBumpRects() const { return bumpRects; }

    template <class T>
    requires std::is_base_of_v<engine::Ref, T>
    void setOnBumpListener(T* target, void (T::*callback)(engine::Ref*, void*)) {
        bumpCallback = bind(target, callback);
    }
    template <class T>
    requires std::is_base_of_v<engine::Ref, T>
    void setOnTouchListener(T* target,
                            void (T::*callback)(engine::Ref*, engine::ui::TouchEventType)) {
        touchCallback = bind(target, callback);
    }

    void setOriPosition(const engine::Point& position) { oriPosition = position; }
    engine::Point getOriPosition() const { return oriPosition; }

    // The current touch has turned into a drag.
    bool isDragging() const { return dragging; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }

    // How steep one move step must be to pick the sprite up, in the view's
    // points: some movement, and more upright than flat by this margin.
    static constexpr float kMinStep = 1.0f;
    static constexpr float kSteepness = 2.0f;
    // Whether a step of (dx, dy) view points picks the sprite up.
    static bool isPickUpStep(float dx, float dy);

  protected:
    DragSprite() = default;

  private:
    // An unset target or operation leaves the callback unset.
    template <class T, class Arg>
    static std::function<void(engine::Ref*, Arg)> bind(T* target,
                                                       void (T::*callback)(engine::Ref*, Arg)) {
        if (!target || !callback)
            return nullptr;
        return [target, callback](engine::Ref* sender, Arg arg) {
            engine::RefGuard guard(target);
            (target->*callback)(sender, arg);
        };
    }

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // Taken away (a dialog over the screen): home as on lifting, touching no
    // target.
    void onTouchCancelled();
    // The first target holding the finger, reported; the rest are not tried.
    void testBumps(const engine::Point& worldLocation);
    void report(engine::ui::TouchEventType type);

    std::vector<const engine::Rect*> bumpRects;
    engine::Point oriPosition;
    BumpCallback bumpCallback;
    TouchCallback touchCallback;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    bool dragging = false;
    bool dragDecided = false;
    bool fix = false;
};
