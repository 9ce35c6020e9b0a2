// Actions that change one property of their node over a duration.
//
// "To" actions interpolate from the value found at start to a fixed end.
// "By" actions on position and rotation (MoveBy, BezierBy, RotateBy) are
// relative and stack: each update first takes in whatever else changed the
// value since its last update, so two MoveBy running together on one node add
// up, and a MoveBy inside a Repeat moves on from wherever the last cycle
// ended. ScaleBy multiplies the scale found at start (scales do not add).
// Every action lands exactly on its end value at t = 1.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo() = default;

    Point end_;
    Point start_;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Point& delta);
    bool initWithDuration(float duration, const Point& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy() = default;

    Point delta_;
    Point start_;
    Point previous_;
};

// A cubic Bézier path; the control points and the end are relative to the
// position at start.
struct BezierConfig {
    Point controlPoint1;
    Point controlPoint2;
    Point endPosition;
};

class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierBy() = default;

    BezierConfig config_;
    Point start_;
    Point previous_;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy() = default;

    float delta_ = 0.0f;
    float start_ = 0.0f;
    float previous_ = 0.0f;
};

// Turns the shorter way round to the angle and ends exactly on it.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo() = default;

    float end_ = 0.0f;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo() = default;

    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
};

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    ScaleBy() = default;

    float factorX_ = 1.0f, factorY_ = 1.0f;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo() = default;

    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// From the current opacity to fully opaque.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

  protected:
    FadeIn() = default;
};

// From the current opacity to fully transparent.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

  protected:
    FadeOut() = default;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

  protected:
    DelayTime() = default;
};

}  // namespace engine
