/*
 * Each action here does its whole work in one update call and ignores the progress value. The
 * create functions hand the new object to autoreleased, and clone goes through create again, so a
 * copy shares no run state with its source. Show and Hide reverse into each other, while the two
 * function callers reverse into plain copies of themselves.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action, true);
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    // The function may drop the last reference to the node, so the guard holds it until the call
    // returns.
    RefGuard guard(target_);
    if (function_)
        function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return autoreleased(action, true);
}

CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

void CallFuncN::update(float) {
    Node* node = target_;
    RefGuard guard(node);
    if (function_ && node)
        function_(node);
}

Show* Show::create() {
    return autoreleased(new Show(), true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide(), true);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf(), true);
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float) {
    if (!target_)
        return;
    // Removal ends this action too, so the call works on a local and reads no member afterwards.
    Node* node = target_;
    RefGuard guard(node);
    node->removeFromParentAndCleanup(true);
}

}  // namespace engine
