// The scene-graph node: geometry, children, life-cycle hooks, and the node's
// share of the scheduler and the action manager.
//
// Children are retained by their parent. A node's actions and timers run only
// while the node is running (inside the running scene): those set up before it
// enters start when it enters; leaving pauses them; clean-up removes them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// Key of a scheduled call-back: the same key scheduled again replaces it.
using ScheduleKey = std::string;

// Builds a key from a member-function pointer, so `schedule(&Foo::tick, ...)`
// and `unschedule(&Foo::tick)` name the same timer.
template <class M>
ScheduleKey makeScheduleKey(M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    std::string key(sizeof(M) + 1, '\0');
    key[0] = '@';
    std::memcpy(key.data() + 1, &method, sizeof(M));
    return key;
}

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- geometry -------------------------------------------------------
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    Point getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // When ignored, the node's origin (not its anchor) sits at its position;
    // rotation and scale still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Drawn whole wherever it is, whatever clips its ancestors (a piece
    // dragged out of its list), and reached so by a finger or a script: its
    // subtree leaves their clipping. For nodes that do not clip themselves.
    void setUnclipped(bool unclipped) { unclipped_ = unclipped; }
    bool isUnclipped() const { return unclipped_; }

    // Opacity cascades: a node is drawn with its own opacity times its
    // ancestors' displayed opacity.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;

    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- transforms -----------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, from a point relative to the anchor instead of the node's origin.
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- hierarchy ------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The whole subtree, this node included, depth first: how scripts, bots
    // and tests find what a player would press. The first of that name, or
    // null; and every one of that name, appended to `found`.
    Node* findByName(const std::string& name);
    void collectByName(const std::string& name, std::vector<Node*>& found);

    // `cleanup` also stops the removed node's actions and timers for good.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    // Children in drawing order: by z, then by order of arrival.
    void sortAllChildren();

    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- life cycle -----------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its descendants' actions and timers for good.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions --------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ---------------------------------------------------------
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Calls `callback` every `interval` seconds (every frame when 0), first
    // after `delay` (or after one interval when delay is 0), repeat + 1 times
    // in all, or forever with kRepeatForever. The same key again replaces the
    // timer and its interval.
    void schedule(std::function<void(float)> callback, const ScheduleKey& key, float interval,
                  unsigned repeat, float delay);
    void schedule(std::function<void(float)> callback, const ScheduleKey& key, float interval) {
        schedule(std::move(callback), key, interval, kRepeatForever, 0.0f);
    }
    void scheduleOnce(std::function<void(float)> callback, const ScheduleKey& key, float delay) {
        schedule(std::move(callback), key, 0.0f, 0, delay);
    }
    void unschedule(const ScheduleKey& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const ScheduleKey& key) const;

    // Member-function forms: `schedule(&MyScene::tick, 0.5f)`.
    template <class T>
    void schedule(void (T::*method)(float), float interval, unsigned repeat = kRepeatForever,
                  float delay = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, makeScheduleKey(method),
                 interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(makeScheduleKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(makeScheduleKey(method));
    }

    // Pause and resume this node's actions and timers (not its children's).
    void pause();
    void resume();

    // --- drawing --------------------------------------------------------
    // Walks the subtree in drawing order: children with negative z, this
    // node, then the others. `parentTransform` maps the parent to the target.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    // Draws this node alone; `transform` maps its content to the target.
    virtual void draw(Renderer* renderer, const AffineTransform& transform);
    // The world rectangle outside which this node's children are not drawn,
    // for nodes that clip; what a finger or a script can reach inside them
    // is cut by it too.
    virtual std::optional<Rect> getChildClipRect() const { return std::nullopt; }
    // Where this node can show at all: every clipping ancestor's rectangle
    // cut together, up to the first unclipped node; nullopt when none clips.
    std::optional<Rect> getClipRectFromAncestors() const;

    // Drawing order of the whole subtree, top-most last; used by touch
    // dispatch to ask the node drawn on top first.
    void collectInDrawOrder(std::vector<Node*>& out);

  protected:
    Node();
    void markTransformDirty() { transformDirty_ = true; }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    // The fields a per-frame action writes share the object's first cache
    // line with its reference count, the dirty flag included.
    Point position_;
    float rotation_ = 0.0f;
    mutable bool transformDirty_ = true;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool unclipped_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool reorderDirty_ = false;
    bool running_ = false;

    mutable AffineTransform transform_;
};

}  // namespace engine
