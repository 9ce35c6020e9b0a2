// A container widget: a rectangle whose children can be clipped to it. Its
// anchor is its lower-left corner.
#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
  public:
    static Layout* create();
    bool init() override;

    // Off: children reaching outside the rectangle are drawn in full.
    virtual void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    std::optional<Rect> getChildClipRect() const override;

  protected:
    Layout() = default;

  private:
    bool clippingEnabled_ = false;
};

}  // namespace engine::ui
