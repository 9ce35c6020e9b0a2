// The rendering view: the window (or offscreen surface) size in pixels and the
// design resolution the scenes are laid out in. With the show-all policy the
// whole design area is visible and keeps its aspect ratio.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy { ShowAll };

class RenderView : public Ref {
  public:
    static RenderView* create(const std::string& name, const Size& windowSizeInPixels);

    const std::string& getName() const { return name_; }
    const Size& getWindowSize() const { return windowSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }

    // Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the design area on screen, in design units.
    Size getVisibleSize() const { return designSize_; }
    Point getVisibleOrigin() const { return Point(); }
    // The design area's rectangle on the frame, in pixels (letterboxed when
    // the aspect ratios differ).
    Rect getViewportInPixels() const;

    // Window pixels (origin top-left, y down) to design units (origin
    // bottom-left, y up).
    Point convertFromFramePixels(const Point& pixels) const;
    // The reverse: design units to window pixels.
    Point convertToFramePixels(const Point& design) const;

    void setFrameStatisticsShown(bool shown) { statisticsShown_ = shown; }
    bool isFrameStatisticsShown() const { return statisticsShown_; }

  private:
    RenderView() = default;
    void updateScale();

    std::string name_;
    Size windowSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool statisticsShown_ = false;
};

}  // namespace engine
