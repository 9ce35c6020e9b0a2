// A layout whose content (the inner container) is larger than itself and is
// moved along one axis: by dragging, with inertia after a flick, by jumps and
// by timed scrolls. The content never goes past its ends.
//
// The view hears of a touch through its own listener and through the widgets
// on it, which pass their touches on; both roads lead to one handler that
// keeps the touch it follows and the last location it has acted on, so a touch
// heard twice moves the content once. A drag longer than a few units takes
// the touch over: the widget that was pressed ends as cancelled.
#pragma once

#include <deque>
#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

enum class ScrollDirection { Vertical, Horizontal };

enum class ScrollEventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    AutoscrollEnded,
};

class ScrollView : public Layout {
  public:
    using ScrollCallback = std::function<void(Ref* sender, ScrollEventType type)>;

    bool init() override;

    virtual void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }

    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_; }
    void setContentSize(const Size& size) override;

    // The content's offset: the inner container's position in the view.
    Point getInnerContainerPosition() const;
    // Clamped to the ends.
    void setInnerContainerPosition(const Point& position);

    void jumpToTop();
    void jumpToBottom();
    void jumpToRight();
    // `attenuated` slows down towards the end; otherwise the speed is even.
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    bool isAutoScrolling() const { return autoScrolling_; }
    void stopAutoScroll();

    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }

    void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // How far a finger must travel before the view takes the touch over.
    static constexpr float kTakeOverDistance = 10.0f;

  protected:
    ScrollView() = default;
    ~ScrollView() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The ends the offset moves between, per axis.
    Point getMinPosition() const;
    Point getMaxPosition() const;
    Point clampPosition(const Point& position) const;

    // Moves the content over `seconds` to `target` (clamped), easing out when
    // `attenuated`; onAutoScrollEnded() follows its arrival.
    void startAutoScroll(const Point& target, float seconds, bool attenuated);
    virtual void onAutoScrollEnded();

    // The touch life of the view, whichever road the touch came by.
    virtual void handlePress(Touch* touch);
    virtual void handleMove(Touch* touch);
    // `cancelled`: the touch was taken away rather than lifted.
    virtual void handleRelease(Touch* touch, bool cancelled);

    // The drag so far along the scrolling axis (signed), and the release speed.
    float getDragDistance() const { return dragDistance_; }
    float getReleaseSpeed() const { return releaseSpeed_; }
    bool isTakenOver() const { return takenOver_; }
    // The touch the view follows now, if any.
    Touch* getFollowedTouch() const { return touch_.get(); }

    void emitScrollEvent(ScrollEventType type);
    // The inner container was resized; keeps the offset from the start end.
    void keepOffsetAfterResize(float offsetFromStart);
    float getOffsetFromStart() const;

    Layout* inner_ = nullptr;

  private:
    struct Sample {
        double time;
        float distance;
    };
    void moveContentBy(float distance);
    void step(float dt);
    void startInertia(float speed);
    void cancelPressedWidgets();
    float axis(const Point& p) const { return direction_ == ScrollDirection::Vertical ? p.y : p.x; }

    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool inertiaEnabled_ = true;
    ScrollCallback scrollCallback_;

    // The touch being followed.
    RefPtr<Touch> touch_;
    Point lastLocation_;
    float dragDistance_ = 0.0f;
    float releaseSpeed_ = 0.0f;
    bool takenOver_ = false;
    std::vector<RefPtr<Widget>> pressedWidgets_;
    std::deque<Sample> samples_;

    // Automatic motion: a timed scroll or inertia.
    bool autoScrolling_ = false;
    bool inertia_ = false;
    Point autoStart_;
    Point autoTarget_;
    float autoDuration_ = 0.0f;
    float autoElapsed_ = 0.0f;
    bool autoAttenuated_ = false;
    float inertiaSpeed_ = 0.0f;
};

}  // namespace engine::ui
