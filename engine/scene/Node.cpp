/*
 * Keeps a tree of nodes, each with a transform relative to its parent, and walks that tree to draw
 * it, to pass on life-cycle hooks and to search it. Setters only mark the cached local transform
 * dirty; it is rebuilt when next asked for, and world transforms are composed on each call by
 * climbing the parents. Children are retained on insertion and released on removal, and are sorted
 * lazily by z and arrival before drawing. Actions and timers live in the Director's managers under
 * the node's pointer, paused and resumed by onExit and onEnter, and removed by cleanup() or the
 * destructor.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// One counter for all nodes: each insertion or reorder takes the next number, so no two children
// of a parent share one.
uint64_t nextOrderOfArrival = 1;

constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing: detach them without touching this half-destroyed
    // node's virtuals.
    for (Node* child : children_) {
        // The child's own onExit still runs in full, so its subtree is paused before it is let go.
        if (running_) {
            child->onExit();
        }
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // The managers hold this node as a plain pointer and timer callbacks capture it, so its
    // entries must go before the memory does. Without a Director there is nothing to remove.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

Node* Node::create() {
    auto* node = new Node();
    return autoreleased(node, node->init());
}

bool Node::init() {
    return true;
}

// --- geometry -------------------------------------------------------------

void Node::setPosition(const Point& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Multiplies down to 0..255 at each ancestor, dropping the fraction: 128 under a parent of 128
// gives 16384 / 255 = 64. The product is held in an unsigned, as it would not fit in a uint8_t.
uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        opacity = opacity * p->opacity_ / 255u;
    }
    return static_cast<uint8_t>(opacity);
}

// --- transforms -----------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    // Only the local matrix is cached, so moving a parent needs no invalidation of its
    // descendants.
    if (!transformDirty_)
        return transform_;
    float c = 1.0f, s = 0.0f;
    // Skips the trigonometry for unrotated nodes. At 90 degrees c is 0 and s is -1, so the point
    // (1, 0) turns to (0, -1), which is clockwise with y up.
    if (rotation_ != 0.0f) {
        // Clockwise in a y-up space.
        float radians = -rotation_ * kPi / 180.0f;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    Point anchor = getAnchorPointInPoints();
    // p' = T(position [+ anchor]) * R * S * T(-anchor) * p
    AffineTransform m;
    m.a = c * scaleX_;
    m.b = s * scaleX_;
    m.c = -s * scaleY_;
    m.d = c * scaleY_;
    // For a 100 by 50 node anchored at its middle and placed at (200, 100), unscaled and
    // unrotated, the anchor is (50, 25) and the origin lands at (150, 75). With the anchor ignored
    // the pivot becomes (250, 125) and the origin lands at (200, 100), the position itself.
    Point pivot = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    m.tx = pivot.x - (m.a * anchor.x + m.c * anchor.y);
    m.ty = pivot.y - (m.b * anchor.x + m.d * anchor.y);
    transform_ = m;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The parent's matrix goes on the left, so a point passes through the child's transform
        // first. The same order is used in visit().
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

std::optional<Rect> Node::getClipRectFromAncestors() const {
    std::optional<Rect> clip;
    // The unclipped flag is tested before the parent's rectangle is taken, so an unclipped node
    // ignores its parent's clip and those further up, while clips between it and this node still
    // count.
    for (const Node* p = this; p->parent_ && !p->unclipped_; p = p->parent_) {
        if (std::optional<Rect> rect = p->parent_->getChildClipRect())
            clip = clip ? clip->intersection(*rect) : *rect;
    }
    return clip;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

// Climbs to the root and inverts the result on every call; to convert many points, take
// getWorldToNodeTransform() once and reuse it.
Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    // So (0, 0) gives the anchor's place in the world, not the lower left corner's.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // Only the node's own content size counts; children reaching outside it do not widen the box.
    Rect content(0.0f, 0.0f, contentSize_.width, contentSize_.height);
    return getNodeToParentTransform().apply(content);
}

// --- hierarchy ------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z the child already has, and goes through the virtual two-argument form, so a
    // subclass overriding that one sees this call too.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child)
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    // Set before the insertion so that the child's onEnter can already read it. This form calls
    // insertChild directly, so an override of the two-argument addChild is not run.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (child->parent_) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    // A node inside its own subtree would make every walk of the tree endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        // The child has no parent here, so a loop could only arise if it were this node or the
        // root above it; the climb covers both.
        if (ancestor == child) {
            log("Node::addChild: a node cannot be added inside itself; ignored");
            return;
        }
    }
    // This reference belongs to the parent and is given back in detachChild() or in the
    // destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    reorderDirty_ = true;
    // The links are complete before the hooks run, so they can use getParent() and getScene().
    // Under a parent that is not running, the child waits for that parent's onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children only and returns the first match in the list's present order, which
// sorting may change when tags repeat.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

Node* Node::findByName(const std::string& name) {
    if (name_ == name)
        return this;
    // A child's whole subtree is searched before its next sibling, so a deep match in the first
    // child wins over the second child itself.
    for (Node* child : children_) {
        if (Node* found = child->findByName(name))
            return found;
    }
    return nullptr;
}

void Node::collectByName(const std::string& name, std::vector<Node*>& found) {
    if (name_ == name)
        found.push_back(this);
    for (Node* child : children_)
        child->collectByName(name, found);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit hooks even if they drop the last
    // outside reference.
    RefGuard guard(child);
    // The hooks and the clean-up run while the child is still linked, so they can reach the parent
    // and the scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The hooks may have reordered or removed children; find it again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A hook already removed the child, and that inner call gave back the parent's reference;
        // releasing again here would be one too many.
        if (it == children_.end())
            return;
        index = static_cast<size_t>(it - children_.begin());
    }
    // Erasing keeps the others in order, so no new sort is needed.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // A child's exit hook may remove siblings; work on a retained copy.
    std::vector<Node*> children = children_;
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        // Skips children that an earlier hook removed or moved elsewhere. Children added by hooks
        // during the loop are not in the copy and stay.
        if (child->parent_ == this)
            removeChild(child, cleanup);
    }
    for (Node* child : children)
        child->release();
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to know, as its list needs sorting again; without one the value is simply
        // kept for a later addChild(child).
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this)
        return;
    child->localZOrder_ = localZOrder;
    // A new arrival number puts the child last among equals even when z is unchanged: with A then
    // B at z 0, reorderChild(A, 0) draws B, then A.
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_)
        return;
    // std::sort does not keep equal elements in order, so the unique arrival number decides
    // between equal z values.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// Climbs to the root, which may be this node, and returns null if the root is not a Scene, as in a
// subtree not yet added to one.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_)
        node = node->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- life cycle -----------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so that a child added by a hook enters at once in
    // insertChild(). The running_ test in the loop then keeps such a child from entering twice.
    running_ = true;
    resume();
    // Hooks may add or remove children, which would upset a loop over children_ itself. The guard
    // holds the child while its own hook runs.
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        RefGuard guard(child);
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

// Does nothing for this node itself; a subclass that overrides it must call this version for its
// children to be told.
void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        RefGuard guard(child);
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        RefGuard guard(child);
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Pausing keeps the actions and timers in place, so entering again carries on with them;
    // cleanup() is what removes them.
    pause();
    running_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        RefGuard guard(child);
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
}

// Reaches the whole subtree whether it runs or not, and leaves the children attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        RefGuard guard(child);
        child->cleanup();
    }
}

// --- actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // The last argument adds the action paused when the node is not running; onEnter() resumes it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    // Asks for an existing Director, as clean-up can run when there is none.
    if (Director* director = Director::getInstanceIfExists())
        director->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers ---------------------------------------------------------------

void Node::scheduleUpdate() {
    // The lambda holds a plain pointer to this node and calls the virtual update(), so a subclass
    // only overrides that. The destructor unschedules it.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this,
                                                            0, !running_);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const ScheduleKey& key, float interval,
                    unsigned repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, interval,
                                                      repeat, delay, !running_);
}

void Node::unschedule(const ScheduleKey& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* director = Director::getInstanceIfExists())
        director->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const ScheduleKey& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

// Acts on this node alone; a whole subtree is paused because onExit() runs on each running child.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
}

// --- drawing --------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, as its children are not visited either.
    if (!visible_)
        return;
    if (unclipped_ && renderer) {
        // Drawn again as a clipped node would be, inside the lifted clips:
        // a subclass's own drawing (its own clip too) runs as always.
        renderer->pushUnclipped();
        // Cleared for the inner call, which would otherwise come back into this branch without
        // end. The call is virtual, so a subclass's visit() is run again from its start, and until
        // the flag is restored isUnclipped() answers false.
        unclipped_ = false;
        visit(renderer, parentTransform);
        unclipped_ = true;
        renderer->popClipRect();
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    size_t i = 0;
    // After the sort the negative z values come first, and i carries on from there: children at
    // -1, 0 and 2 give -1, this node, 0, 2.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, transform);
    }
}

void Node::draw(Renderer*, const AffineTransform&) {}

// Must split the children around this node just as visit() does, or touches would be offered in
// another order than the one seen. Unlike visit() it does not test visible_, so hidden nodes are
// listed too.
void Node::collectInDrawOrder(std::vector<Node*>& out) {
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->collectInDrawOrder(out);
    }
    out.push_back(this);
    for (; i < children_.size(); ++i) {
        children_[i]->collectInDrawOrder(out);
    }
}

}  // namespace engine
