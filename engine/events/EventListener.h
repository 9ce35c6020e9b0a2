// Listeners: the game's handlers for touches and keys, registered with the
// event dispatcher either on a node (asked in the order the scene is drawn,
// top-most first) or with a fixed priority.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace engine {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, Keyboard };

    // A disabled listener stays registered and is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registration_ != 0; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;  // not retained: the node's destructor unregisters it
    int fixedPriority_ = 0;
    // Changes on every registration, so that a listener removed and added again
    // during one dispatch is not mistaken for its earlier registration.
    uint64_t registration_ = 0;
};

// One finger at a time: a listener that claims a touch in onTouchBegan gets
// the rest of it, unless a claimer above it swallows. While it holds a touch
// the other fingers pass it by, as if it were not there (a second finger
// never moves what the first holds); once that touch has ended or been
// cancelled, the next finger down is its own again.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    // Returns true to claim the touch. A listener without it claims nothing.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Read at every event, so it may be switched in the middle of a touch.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    // Off, it is offered every finger, held touch or not: a modal layer that
    // keeps every finger from what lies below it.
    void setOneTouchAtATime(bool one) { oneTouchAtATime_ = one; }
    bool isOneTouchAtATime() const { return oneTouchAtATime_; }

  protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

  private:
    bool swallowTouches_ = false;
    bool oneTouchAtATime_ = true;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
