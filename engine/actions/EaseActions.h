// Eases: reshape the progress of another action without changing its
// duration or its end values (an ease of t still ends at exactly 1).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    bool initWithAction(ActionInterval* action, float rate);

    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;

  protected:
    ActionEase() = default;

    RefPtr<ActionInterval> inner_;
    float rate_ = 1.0f;
};

// Starts slowly and accelerates: progress t^rate.
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    // The reversed action decelerating, so it retraces the same motion in time.
    ActionEase* reverse() const override;
    void update(float t) override;

  protected:
    EaseIn() = default;
};

// Starts fast and decelerates: progress 1 - (1 - t)^rate, the mirror image
// of EaseIn with the same rate.
class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float t) override;

  protected:
    EaseOut() = default;
};

}  // namespace engine
