// The base of the touchable UI controls: a node that can take touches on its
// box, tells its owner what happened to each press, and passes the touch on to
// the scrolling container it sits in so that a swipe over a control scrolls.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

namespace ui {

// The values are fixed: game handlers compare against them.
enum class TouchEventType : int { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    // The stock switch registers a one-touch listener that swallows, at the
    // scene-graph priority of this widget, bound to the onTouch… handlers.
    // Subclasses may replace it with their own listener bound to the same
    // handlers; they keep it in touchListener_ and the state in touchEnabled_.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Takes effect at once, also in the middle of a touch.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    // One call-back; a new one replaces the old.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    template <class T>
    requires std::is_base_of_v<Ref, T>
    void addTouchEventListener(T* target, void (T::*method)(Ref*, TouchEventType)) {
        if (!target || !method) {
            touchCallback_ = nullptr;
            return;
        }
        touchCallback_ = [target, method](Ref* sender, TouchEventType type) {
            RefGuard guard(target);
            (target->*method)(sender, type);
        };
    }

    // A disabled widget takes no new touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The pressed look.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // Whether a world point lies on this widget's box.
    virtual bool hitTest(const Point& worldPoint) const;
    // Hit, and nothing stops the widget from taking a touch there: it and its
    // ancestors are visible, it is enabled, and no clipping ancestor cuts the
    // point away.
    bool acceptsTouchAt(const Point& worldPoint) const;

    // Descendants call this with their own touch events; the stock widget
    // passes them further up, scrolling containers act on them.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // A container that took over the touch (a scroll) calls it: the press
    // loses its look and ends as cancelled whatever happens next.
    void cancelPress();
    // A container took the current (or last) press over, or its touch was
    // cancelled; an owner tells a swipe across the widget (or a touch the
    // system took) from a tap with it. Cleared by the next press.
    bool isPressCancelled() const { return pressCancelled_; }

    // The nearest ancestor that is a widget, skipping plain nodes between.
    Widget* getWidgetParent() const;

  protected:
    Widget();
    ~Widget() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The look after a change of the enabled or the highlighted state.
    virtual void onPressStateChanged() {}
    // Tells the owner, with this widget kept alive during the call.
    void emitTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    // Binds a listener's four call-backs to the handlers above.
    void bindTouchHandlers(EventListenerTouchOneByOne* listener);

    bool touchEnabled_ = false;
    RefPtr<EventListenerTouchOneByOne> touchListener_;

  private:
    bool visibleInTree() const;

    TouchCallback touchCallback_;
    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    const Touch* pressingTouch_ = nullptr;  // only compared, never used
};

}  // namespace ui
}  // namespace engine
