// A container widget: a rectangle with an optional background colour whose
// children can be clipped to it. Its anchor is its lower-left corner.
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
    // The world rectangle children are clipped to: this layout's box, cut by
    // every clipping ancestor's.
    Rect getClippingRect() const;

    enum class BackGroundColorType { None, Solid };
    void setBackGroundColorType(BackGroundColorType type) { backGroundColorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backGroundColorType_; }
    void setBackGroundColor(const Color3B& color) { backGroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backGroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backGroundColorOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backGroundColorOpacity_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    std::optional<Rect> getChildClipRect() const override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

  protected:
    Layout() = default;

  private:
    bool clippingEnabled_ = false;
    BackGroundColorType backGroundColorType_ = BackGroundColorType::None;
    Color3B backGroundColor_;
    uint8_t backGroundColorOpacity_ = 255;
};

}  // namespace engine::ui
