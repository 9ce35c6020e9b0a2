// One piece of the truck puzzle. It rests in a slot of a scrolling list; a
// flat finger movement pulls it out and drags it, a steep one is left to the
// list so that it scrolls. Lifted with the finger over its target rectangle
// the piece counts as spliced and tells its owner once; lifted anywhere else
// it glides back to its slot. A spliced piece takes no more touches.
//
// The piece works in its parent's space (the list item holding it) and knows
// nothing of the list or the puzzle: the owner reads the target position
// back and moves the piece there. A list that clips shows the piece only
// inside it, and takes touches for it only there; dragged, and gliding back,
// the piece is drawn whole wherever it is.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class SpliceSprite : public engine::Sprite {
  public:
    // A picture that fails to load gives a piece without one.
    static SpliceSprite* create(const std::string& fileName);
    void initSpliceSprite();

    // The drop zone in world coordinates, edges included.
    void setTargetRect(const engine::Rect& rect) { targetRect = rect; }
    const engine::Rect& getTargetRect() const { return targetRect; }
    // Where a failed drop returns to, in the parent's space.
    void setOriPosition(const engine::Point& position) { oriPosition = position; }
    const engine::Point& getOriPosition() const { return oriPosition; }
    // Kept for the owner only.
    void setTargetPosition(const engine::Point& position) { targetPosition = position; }
    engine::Point getTargetPosition() const { return targetPosition; }
    // The scale at rest in the slot; the current scale is the owner's to set.
    void setOriScale(float scale) { oriScale = scale; }
    float getOriScale() const { return oriScale; }

    // Called once, with this piece, when it is dropped on its target.
    template <class T>
    requires std::is_base_of_v<engine::Ref, T>
    void setOnSpliceListener(T* target, void (T::*callback)(engine::Ref* sender)) {
        spliceTarget = target;
        if (target && callback)
            spliceCallback = [target, callback](engine::Ref* sender) {
                (target->*callback)(sender);
            };
        else
            spliceCallback = nullptr;
    }

    bool isSpliced() const { return spliced; }
    bool isDragging() const { return dragging; }

    // How flat a move step must be to start a drag: more than this along
    // either axis, and this much more across than up or down.
    static constexpr float kMinStep = 1.0f;
    static constexpr float kFlatness = 2.0f;
    static constexpr float kReturnSeconds = 0.1f;

  protected:
    SpliceSprite() = default;
    ~SpliceSprite() override;

  private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Point parentPoint(const engine::Touch* touch) const;
    void shiftParentZ(int step);

    float oriScale = 1.0f;
    engine::Rect targetRect;
    engine::Point targetPosition;
    engine::Point oriPosition;
    engine::Ref* spliceTarget = nullptr;
    std::function<void(engine::Ref*)> spliceCallback;
    bool spliced = false;
    bool dragging = false;
    bool dragDecided = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
};
