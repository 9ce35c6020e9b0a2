// Actions that happen at one moment: call-backs, showing, hiding, removal.
//
// Run on its own, an instant action takes effect on its first step (the frame
// after runAction) and is finished and gone in that same frame; inside a
// Sequence it takes effect in the frame that reaches its slot.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

namespace detail {
// The object as a Ref to retain during a call, or null when it is not one.
template <class T>
Ref* refOrNull(T* object) {
    if constexpr (std::is_base_of_v<Ref, T>)
        return object;
    else
        return nullptr;
}
}  // namespace detail

// Calls a function. The node running the action is retained during the call.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    // CallFunc::create(this, &MyScene::onDone). A Ref object is retained during
    // the call (not in between: the action must not keep its scene alive).
    template <class T, class Owner>
    static CallFunc* create(T* object, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the object");
        return create([object, method] {
            [[maybe_unused]] RefGuard guard(detail::refOrNull(object));
            (object->*method)();
        });
    }

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

  protected:
    CallFunc() = default;

    std::function<void()> function_;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);
    // CallFuncN::create(this, &MyScene::onDone) with onDone(Node*) or
    // onDone(Ref*).
    template <class T, class Owner, class Arg>
    static CallFuncN* create(T* object, void (Owner::*method)(Arg*)) {
        static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the object");
        static_assert(std::is_convertible_v<Node*, Arg*>, "the method must take a Node* or Ref*");
        return create([object, method](Node* node) {
            [[maybe_unused]] RefGuard guard(detail::refOrNull(object));
            (object->*method)(node);
        });
    }

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

  protected:
    CallFuncN() = default;

    std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

  protected:
    Show() = default;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

  protected:
    Hide() = default;
};

// Removes the node from its parent with clean-up, which also ends this action
// and any composite around it; nothing touches the node afterwards.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;

  protected:
    RemoveSelf() = default;
};

}  // namespace engine
