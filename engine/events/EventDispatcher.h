// Touch and key dispatch. The host hands a finger over where the screen
// reported it, in the view's own points (dispatchTouchInView); it is placed in
// the world (design units) through the rendering view, once, and the touch
// carries both. The dispatch* entry points with a world location find the
// view's points the other way round. The dispatcher asks the listeners
// in this order: fixed priorities below 0 (lowest first), then the scene-graph
// listeners of the running scene with the node drawn on top first, then fixed
// priorities above 0. Only listeners of nodes that run in the director's running scene
// take part. Input is ignored while dispatch is disabled, and touches while a
// change of scene is under way (a replacement waiting for the end of the
// frame, then its transition): they were aimed at a scene that is going.
// Keys of that time are held for the scene that comes (the back key pressed
// with a next button's release is the player's, not the leaving scene's)
// and handed to it once the change has settled. Input goes on while the
// director is paused.
//
// Each finger is a touch of its own id, from its beginning to its end or
// cancel; a one-touch listener that holds one is not offered another
// (EventListener.h). A touch at a point that is not a number (no screen has
// one) does not begin; a move to one is dropped, and an end or a cancel at
// one happens where the touch was last.
//
// Every call into a listener holds the listener and its node, so a handler may
// remove or destroy its own node, remove other listeners or add new ones:
// listeners added during a dispatch do not get the current event, removed ones
// get nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained until removed; the node is not (its destructor
    // removes its listeners). A listener can be registered once at a time.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // How a node listens to touches with its own handlers: a one-by-one
    // listener whose phases call `owner`'s member functions, added with the
    // owner's scene-graph priority, and returned for the owner to keep or
    // remove. Each handler takes (Touch*, Event*), (Touch*) or nothing (the
    // began one returns whether it claims the touch), or is nullptr for none.
    template <class Owner, class Began, class Moved, class Ended, class Cancelled>
    EventListenerTouchOneByOne* addTouchHandlers(Owner* owner, bool swallow, Began began,
                                                 Moved moved, Ended ended, Cancelled cancelled) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = touchHandler<bool>(owner, began);
        listener->onTouchMoved = touchHandler<void>(owner, moved);
        listener->onTouchEnded = touchHandler<void>(owner, ended);
        listener->onTouchCancelled = touchHandler<void>(owner, cancelled);
        addEventListenerWithSceneGraphPriority(listener, owner);
        return listener;
    }
    // 0 is the scene graph's own level and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target);
    void removeAllEventListeners();
    size_t getListenerCount() const { return listeners_.size(); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouchBegan(int touchId, const Point& worldLocation);
    void dispatchTouchMoved(int touchId, const Point& worldLocation);
    void dispatchTouchEnded(int touchId, const Point& worldLocation);
    void dispatchTouchCancelled(int touchId, const Point& worldLocation);
    // The host's entry point: a finger at `viewLocation`, window pixels from
    // the top-left corner, y down.
    void dispatchTouchInView(EventTouch::Code code, int touchId, const Point& viewLocation);
    void dispatchKeyPressed(KeyCode keyCode);
    void dispatchKeyReleased(KeyCode keyCode);

    // Every touch in progress is cancelled: each of its claimers hears
    // Cancelled once and nothing more of it, even with the finger still
    // down. A modal layer taking the screen calls it, so that a press begun
    // beneath it never lands there. Safe from inside a touch handler: of the
    // touch under dispatch, the claimers not yet called hear the cancel in
    // place of the event, and for a beginning or a move those already called
    // hear it after.
    void cancelAllTouches();

    // Hands the keys held during a change of scene to the running scene; the
    // director calls it once a change has settled. Keys that start another
    // change are held again, in order.
    void deliverHeldKeys();
    size_t getHeldKeyCount() const { return heldKeys_.size(); }

    // Touches claimed by at least one listener and not yet ended.
    size_t getActiveTouchCount() const { return touches_.size(); }

  private:
    template <class Result, class Owner, class Method>
    static std::function<Result(Touch*, Event*)> touchHandler(Owner* owner, Method method) {
        if constexpr (std::is_null_pointer_v<Method>) {
            return nullptr;
        } else {
            return [owner, method](Touch* touch, Event* event) -> Result {
                if constexpr (std::is_invocable_v<Method, Owner*, Touch*, Event*>)
                    return (owner->*method)(touch, event);
                else if constexpr (std::is_invocable_v<Method, Owner*, Touch*>)
                    return (owner->*method)(touch);
                else
                    return (owner->*method)();
            };
        }
    }

    // A listener as it was registered when a dispatch began.
    struct Entry {
        RefPtr<EventListener> listener;
        uint64_t registration;
    };
    struct TouchRecord {
        RefPtr<Touch> touch;
        std::vector<Entry> claimers;  // in the order they were asked
    };

    bool acceptsInput() const;
    bool isChangingScene() const;
    // Where a world location lies in the view's own points (window pixels),
    // and the other way round.
    static Point toView(const Point& worldLocation);
    static Point toWorld(const Point& viewLocation);
    void registerListener(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    std::map<int, TouchRecord>::iterator endTouch(std::map<int, TouchRecord>::iterator record);
    std::vector<Entry> collectInOrder(EventListener::Type type);
    static bool isCurrent(const Entry& entry) {
        return entry.listener->registration_ == entry.registration;
    }
    static bool canReceive(const EventListener* listener);
    // Whether the listener has claimed a touch that is still going on.
    bool holdsTouch(const EventListener* listener) const;
    bool callTouch(EventListenerTouchOneByOne* listener, EventTouch& event);
    void beginTouch(int touchId, const Point& worldLocation, const Point& viewLocation);
    void dispatchTouchFollowUp(EventTouch::Code code, int touchId, const Point& worldLocation,
                               const Point& viewLocation);
    void dispatchKey(KeyCode keyCode, bool pressed);

    std::vector<RefPtr<EventListener>> listeners_;  // in registration order
    std::map<int, TouchRecord> touches_;
    uint64_t nextRegistration_ = 1;
    // Counts cancelAllTouches calls: a touch whose event is being handed out
    // meanwhile is cancelled by that dispatch, for the claimers it reaches.
    uint64_t cancels_ = 0;
    std::vector<Touch*> dispatching_;
    struct HeldKey {
        KeyCode code;
        bool pressed;
    };
    // A burst of presses is kept, a stuck key is not kept without end.
    static constexpr size_t kMaxHeldKeys = 16;
    std::vector<HeldKey> heldKeys_;
    bool enabled_ = true;
};

}  // namespace engine
