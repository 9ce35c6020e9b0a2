/*
 * Takes touches and keys from the host and hands them to registered listeners in priority and
 * drawing order. A touch that begins is offered down that order, and the listeners that claim it
 * are stored in touches_ under its id; its later moves and its end go to those claimers alone.
 * Keys have no claimers: each one walks the order afresh, or waits in heldKeys_ while the scene
 * changes. Handlers may remove listeners, cancel touches or replace the scene in mid-dispatch, so
 * the loops run over copied entries and check each again before calling it. cancels_ and
 * dispatching_ let a dispatch under way notice that every touch was cancelled.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// The director empties the dispatcher before it deletes it, and then this call finds nothing left
// to do.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// The priority is stored as 0, since the node's place in the drawing decides the order.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener without %s; ignored",
            listener ? "a node" : "a listener");
        return;
    }
    registerListener(listener, node, 0);
}

// Negative priorities hear an event before the scene's listeners, positive ones after them. 0
// belongs to neither side and is refused.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0) {
        log("EventDispatcher: fixed-priority listener %s; ignored",
            listener ? "with priority 0" : "missing");
        return;
    }
    registerListener(listener, nullptr, priority);
}

// A listener has one registration at a time; it must be removed before it can go to another node
// or priority.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    if (listener->isRegistered()) {
        log("EventDispatcher: listener is already registered; ignored");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // Each registration gets a new number. A listener removed with number 5 and added again may
    // get 9, while an entry copied earlier still carries 5, so the two can be told apart.
    listener->registration_ = nextRegistration_++;
    listeners_.emplace_back(listener);
}

// Callers take the listener out of listeners_ first and keep a reference to it across this call.
// Number 0 marks it as not registered.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registration_ = 0;
    listener->node_ = nullptr;
    listener->fixedPriority_ = 0;
    // Its claims go too, so nothing it captured lingers until the touch ends.
    for (auto it = touches_.begin(); it != touches_.end();) {
        auto& claimers = it->second.claimers;
        std::erase_if(claimers, [listener](const Entry& e) { return e.listener == listener; });
        // A touch whose last claimer goes ends here, and its later moves find no record. Either
        // branch yields the next iterator, so the loop survives the erase.
        it = claimers.empty() ? endTouch(it) : std::next(it);
    }
}

// The mark comes before the erase, which gives up the record's own reference to the touch. Returns
// the iterator after the erased record, so a loop can go on from it.
std::map<int, EventDispatcher::TouchRecord>::iterator EventDispatcher::endTouch(
    std::map<int, TouchRecord>::iterator record) {
    // Whoever still holds the touch (a scroll view following it) can tell
    // that no event of it will come, even if it was dropped unheard.
    record->second.touch->markEnded();
    return touches_.erase(record);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered())
        return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return;
    // Hold it until the bookkeeping is done: the last release may run a
    // destructor that comes back here.
    RefPtr<EventListener> keep = *it;
    listeners_.erase(it);
    unregister(listener);
}

// Works in two steps: the matches move from listeners_ to a local list that keeps them alive, and
// are unregistered only after the walk. A release during the walk could run a destructor that
// changes listeners_ under the iterator.
void EventDispatcher::removeEventListenersForTarget(Node* target) {
    if (!target)
        return;
    std::vector<RefPtr<EventListener>> removed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if ((*it)->node_ == target) {
            removed.push_back(*it);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& listener : removed)
        unregister(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    // Releasing a listener may destroy nodes whose destructors call back in;
    // the containers are emptied first.
    std::vector<RefPtr<EventListener>> removed;
    removed.swap(listeners_);
    heldKeys_.clear();
    std::map<int, TouchRecord> touches;
    // Claimers get no Cancelled event here; whoever still holds a touch sees only that it is
    // marked as ended. With touches_ empty, the claim search in unregister has nothing to visit.
    touches.swap(touches_);
    for (auto& [id, record] : touches)
        record.touch->markEnded();
    for (auto& listener : removed)
        unregister(listener.get());
}

namespace {

// Uses the lookup that does not create: getInstance() would build a new director if input or
// teardown came when there is none.
RenderView* currentView() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getRenderView() : nullptr;
}

// Refuses infinities as well as NaN.
bool isNumber(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

Point EventDispatcher::toView(const Point& worldLocation) {
    // Without a view the two spaces are one.
    RenderView* view = currentView();
    return view ? view->convertToFramePixels(worldLocation) : worldLocation;
}

// The reverse of toView. A touch carries both locations, so each entry point computes the one its
// caller did not give.
Point EventDispatcher::toWorld(const Point& viewLocation) {
    RenderView* view = currentView();
    return view ? view->convertFromFramePixels(viewLocation) : viewLocation;
}

// A pending scene covers the time from replaceScene to the end of the frame's updates; a running
// transition covers the frames after it. Without a director nothing is changing.
bool EventDispatcher::isChangingScene() const {
    Director* director = Director::getInstanceIfExists();
    return director && (director->isInTransition() || director->hasPendingScene());
}

bool EventDispatcher::acceptsInput() const {
    // A scene that has asked for its successor is leaving: the rest of the
    // frame's input would land on a scene that is going (one frame can carry
    // a next button's release and a back key together).
    return enabled_ && !isChangingScene();
}

// Serves listeners that take one touch at a time. The touch now beginning does not count, as it is
// stored only after its handlers have run.
bool EventDispatcher::holdsTouch(const EventListener* listener) const {
    for (const auto& [id, record] : touches_) {
        for (const Entry& claimer : record.claimers) {
            if (claimer.listener == listener && isCurrent(claimer))
                return true;
        }
    }
    return false;
}

// Asked right before each call, not once per event, because an earlier handler may have disabled a
// listener or taken its node off the stage. A fixed-priority listener needs only to be enabled;
// one with a node also needs that node running in the director's current scene.
bool EventDispatcher::canReceive(const EventListener* listener) {
    if (!listener->isEnabled())
        return false;
    Node* node = listener->node_;
    if (!node)
        return true;
    Director* director = Director::getInstanceIfExists();
    Scene* running = director ? director->getRunningScene() : nullptr;
    return running && node->isRunning() && node->getScene() == running;
}

// Lists one type of listener in calling order. With fixed priorities 3, -5, 1 and -10 the result
// is -10, -5, the scene's listeners, 1, 3.
std::vector<EventDispatcher::Entry> EventDispatcher::collectInOrder(EventListener::Type type) {
    std::vector<Entry> below, above;
    std::unordered_map<Node*, std::vector<Entry>> byNode;
    for (auto& listener : listeners_) {
        if (listener->type_ != type)
            continue;
        Entry entry{listener, listener->registration_};
        if (listener->node_)
            byNode[listener->node_].push_back(entry);
        else if (listener->fixedPriority_ < 0)
            below.push_back(entry);
        else
            above.push_back(entry);
    }
    auto byPriority = [](const Entry& a, const Entry& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    };
    // The stable sort leaves listeners of equal priority in the order they were registered.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    std::vector<Entry> ordered = std::move(below);
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (scene && !byNode.empty()) {
        std::vector<Node*> drawn;
        scene->collectInDrawOrder(drawn);
        // Walked backwards, because what is drawn last lies on top and must hear the event first.
        // Several listeners on one node keep their registration order, and a node missing from the
        // draw list contributes none.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            auto found = byNode.find(*it);
            if (found != byNode.end())
                ordered.insert(ordered.end(), found->second.begin(), found->second.end());
        }
    }
    ordered.insert(ordered.end(), above.begin(), above.end());
    return ordered;
}

// The result matters for Began alone, where it says whether the listener claims the touch. The
// guards keep listener and node alive while a handler removes either of them.
bool EventDispatcher::callTouch(EventListenerTouchOneByOne* listener, EventTouch& event) {
    RefGuard listenerGuard(listener);
    RefGuard nodeGuard(listener->node_);
    Touch* touch = event.getTouch();
    // Copies: a handler may reassign its own listener's handlers.
    switch (event.getCode()) {
        case EventTouch::Code::Began: {
            auto handler = listener->onTouchBegan;
            // Without a began handler nothing is claimed, so the listener's other touch handlers
            // are not called for this touch.
            return handler && handler(touch, &event);
        }
        case EventTouch::Code::Moved: {
            auto handler = listener->onTouchMoved;
            if (handler)
                handler(touch, &event);
            break;
        }
        case EventTouch::Code::Ended: {
            auto handler = listener->onTouchEnded;
            if (handler)
                handler(touch, &event);
            break;
        }
        case EventTouch::Code::Cancelled: {
            auto handler = listener->onTouchCancelled;
            if (handler)
                handler(touch, &event);
            break;
        }
    }
    return false;
}

void EventDispatcher::dispatchTouchBegan(int touchId, const Point& worldLocation) {
    beginTouch(touchId, worldLocation, toView(worldLocation));
}

void EventDispatcher::beginTouch(int touchId, const Point& worldLocation,
                                 const Point& viewLocation) {
    if (!acceptsInput())
        return;
    if (!isNumber(worldLocation) || !isNumber(viewLocation)) {
        log("EventDispatcher: touch %d began at a point that is not a number; dropped", touchId);
        return;
    }
    if (auto it = touches_.find(touchId); it != touches_.end()) {
        // The host lost an end; the old touch is cancelled so nobody waits for it.
        log("EventDispatcher: touch %d began again before it ended; cancelling it", touchId);
        // The cancel goes out at the last known position and runs the old claimers' handlers
        // before the new touch is created.
        const Touch& old = *it->second.touch;
        dispatchTouchFollowUp(EventTouch::Code::Cancelled, touchId, old.getLocation(),
                              old.getLocationInView());
    }
    RefPtr<Touch> touch = Touch::create(touchId, worldLocation, viewLocation);
    std::vector<Entry> claimers;
    // cancelAllTouches cannot find this touch in touches_ yet, so a changed count is the only sign
    // that a handler cancelled everything.
    const uint64_t cancelsBefore = cancels_;
    for (const Entry& entry : collectInOrder(EventListener::Type::TouchOneByOne)) {
        if (!isCurrent(entry) || !canReceive(entry.listener.get()))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
        if (listener->isOneTouchAtATime() && holdsTouch(listener))
            continue;
        EventTouch event(EventTouch::Code::Began, touch.get());
        bool claimed = callTouch(listener, event);
        // One that removed itself while claiming has no claim to keep.
        if (claimed && isCurrent(entry))
            claimers.push_back(entry);
        // Swallowing needs a claim: a swallowing listener that declines the touch lets it pass to
        // those below. stopPropagation ends the walk either way.
        if ((claimed && listener->isSwallowTouches()) || event.isStopped() ||
            cancels_ != cancelsBefore)
            break;
    }
    if (cancels_ != cancelsBefore) {
        // Every touch was cancelled while this one began: it goes as well.
        for (const Entry& entry : claimers) {
            if (!isCurrent(entry) || !canReceive(entry.listener.get()))
                continue;
            EventTouch cancel(EventTouch::Code::Cancelled, touch.get());
            callTouch(static_cast<EventListenerTouchOneByOne*>(entry.listener.get()), cancel);
        }
        touch->markEnded();
        return;
    }
    // Stored only now, with the complete list of claimers. A touch nobody claimed leaves no
    // record, so its moves and its end are ignored.
    if (!claimers.empty())
        touches_[touchId] = TouchRecord{touch, std::move(claimers)};
    else
        touch->markEnded();
}

void EventDispatcher::dispatchTouchMoved(int touchId, const Point& worldLocation) {
    dispatchTouchFollowUp(EventTouch::Code::Moved, touchId, worldLocation, toView(worldLocation));
}

void EventDispatcher::dispatchTouchEnded(int touchId, const Point& worldLocation) {
    dispatchTouchFollowUp(EventTouch::Code::Ended, touchId, worldLocation, toView(worldLocation));
}

void EventDispatcher::dispatchTouchCancelled(int touchId, const Point& worldLocation) {
    dispatchTouchFollowUp(EventTouch::Code::Cancelled, touchId, worldLocation,
                          toView(worldLocation));
}

// For hosts that report frame pixels: the view location is passed on exactly as given, not
// converted there and back.
void EventDispatcher::dispatchTouchInView(EventTouch::Code code, int touchId,
                                          const Point& viewLocation) {
    if (code == EventTouch::Code::Began)
        beginTouch(touchId, toWorld(viewLocation), viewLocation);
    else
        dispatchTouchFollowUp(code, touchId, toWorld(viewLocation), viewLocation);
}

void EventDispatcher::cancelAllTouches() {
    // Raised before any cancel goes out. A dispatch already under way sees the count differ from
    // its own copy, while the follow-ups sent below start from the new value and run normally.
    ++cancels_;
    // Collected first, since the handlers called below may change touches_.
    std::vector<RefPtr<Touch>> waiting;
    for (const auto& [id, record] : touches_) {
        // One being handed out right now is called off by that dispatch.
        if (std::find(dispatching_.begin(), dispatching_.end(), record.touch.get()) ==
            dispatching_.end())
            waiting.push_back(record.touch);
    }
    for (const RefPtr<Touch>& touch : waiting)
        dispatchTouchFollowUp(EventTouch::Code::Cancelled, touch->getId(), touch->getLocation(),
                              touch->getLocationInView());
}

void EventDispatcher::dispatchTouchFollowUp(EventTouch::Code code, int touchId,
                                            const Point& worldLocation, const Point& viewLocation) {
    // An unknown id is normal: nobody claimed the touch, or it has already ended.
    auto it = touches_.find(touchId);
    if (it == touches_.end())
        return;
    bool finishing = code != EventTouch::Code::Moved;
    if (!isNumber(worldLocation) || !isNumber(viewLocation)) {
        if (!finishing)
            return;
        // It still ends, where it was last seen.
        const Touch& last = *it->second.touch;
        // Recurses once at most, because only finite positions are ever stored in a touch.
        dispatchTouchFollowUp(code, touchId, last.getLocation(), last.getLocationInView());
        return;
    }
    // Moves are skipped with the claims intact. An end or cancel removes the record without
    // calling the claimers.
    if (!acceptsInput()) {
        // Ignored, but not kept: a touch that ends unseen must not linger.
        if (finishing)
            endTouch(it);
        return;
    }
    // Copies, because a handler may erase the record, and with it the last reference to the touch
    // or a listener.
    RefPtr<Touch> touch = it->second.touch;
    std::vector<Entry> claimers = it->second.claimers;
    // One Touch object is shared by all claimers, so it has its new position before the first
    // handler runs.
    touch->moveTo(worldLocation, viewLocation);

    std::vector<Entry> kept;
    // Set once a claimer swallows or stops the event. With claimers A, B and C, if B swallows a
    // move, A and B hear it, C gets Cancelled and is not kept, and the next move goes to A and B
    // alone.
    bool cutOff = false;
    const uint64_t cancelsBefore = cancels_;
    // Tells cancelAllTouches to leave this touch to the loop below. Handlers may dispatch other
    // touches from inside, so it works as a stack and each push needs its pop.
    dispatching_.push_back(touch.get());
    for (const Entry& entry : claimers) {
        if (!isCurrent(entry))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
        // Compared anew for each claimer, as the handler just called may have been the one that
        // cancelled.
        const bool calledOff = cancels_ != cancelsBefore;
        if (!canReceive(listener)) {
            // Disabled or off stage for now: the claim stays, the event is not seen.
            if (!cutOff && !finishing && !calledOff)
                kept.push_back(entry);
            continue;
        }
        if (cutOff || calledOff) {
            // A claimer above swallowed, or a handler cancelled every touch:
            // one cancel so it can stop cleanly, and the touch is no longer
            // its own.
            EventTouch cancel(EventTouch::Code::Cancelled, touch.get());
            callTouch(listener, cancel);
            continue;
        }
        EventTouch event(code, touch.get());
        callTouch(listener, event);
        if (!finishing)
            kept.push_back(entry);
        if (listener->isSwallowTouches() || event.isStopped())
            cutOff = true;
    }
    dispatching_.pop_back();
    // Not done for an end or a cancel: those who heard it have already finished with the touch.
    if (cancels_ != cancelsBefore && !finishing) {
        // Cancelled during this move: those that heard it hear the cancel too.
        for (const Entry& entry : kept) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());
            if (!isCurrent(entry) || !canReceive(listener))
                continue;
            EventTouch cancel(EventTouch::Code::Cancelled, touch.get());
            callTouch(listener, cancel);
        }
        // With nothing kept, the touch is ended below.
        kept.clear();
    }

    // A handler may have ended or restarted this touch id meanwhile.
    it = touches_.find(touchId);
    // The id alone is not enough: a handler may have ended this touch and begun another with the
    // same id, whose record must not be overwritten. The reference held in touch keeps the old
    // address from being reused.
    if (it == touches_.end() || it->second.touch != touch)
        return;
    // A listener may have been removed after it was put in kept. unregister cleared it from the
    // stored record, and assigning kept unfiltered would bring it back.
    std::erase_if(kept, [](const Entry& e) { return !isCurrent(e); });
    if (finishing || kept.empty())
        endTouch(it);
    else
        it->second.claimers = std::move(kept);
}

void EventDispatcher::dispatchKeyPressed(KeyCode keyCode) {
    dispatchKey(keyCode, true);
}

void EventDispatcher::dispatchKeyReleased(KeyCode keyCode) {
    dispatchKey(keyCode, false);
}

// The director calls this once a scene that is not a transition has entered. While the dispatcher
// is disabled the keys stay held.
void EventDispatcher::deliverHeldKeys() {
    if (heldKeys_.empty() || !acceptsInput())
        return;
    std::vector<HeldKey> keys;
    // Emptied before delivery, because dispatchKey may hold keys again. If the first of two keys
    // makes its handler replace the scene, the second goes back into heldKeys_ for the scene
    // after.
    keys.swap(heldKeys_);
    for (const HeldKey& key : keys)
        dispatchKey(key.code, key.pressed);
}

// A disabled dispatcher drops keys, while a scene change holds them, presses and releases alike,
// in order of arrival.
void EventDispatcher::dispatchKey(KeyCode keyCode, bool pressed) {
    if (!enabled_)
        return;
    if (isChangingScene()) {
        // When the list is full, the newest key is dropped and the earlier ones stay.
        if (heldKeys_.size() < kMaxHeldKeys)
            heldKeys_.push_back(HeldKey{keyCode, pressed});
        return;
    }
    // Nothing ties a release to its press: each collects the listeners anew, so a release can
    // reach one that did not hear the press. The walk goes on until a handler stops the event.
    for (const Entry& entry : collectInOrder(EventListener::Type::Keyboard)) {
        if (!isCurrent(entry) || !canReceive(entry.listener.get()))
            continue;
        auto* listener = static_cast<EventListenerKeyboard*>(entry.listener.get());
        RefGuard nodeGuard(listener->node_);
        EventKeyboard event;
        auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler)
            handler(keyCode, &event);
        if (event.isStopped())
            break;
    }
}

}  // namespace engine
