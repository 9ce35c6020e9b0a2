// The rendering view: the window (or offscreen surface) size in pixels and the
// design resolution the scenes are laid out in. With the show-all policy the
// whole design area is visible and keeps its aspect ratio.
//
// The scenes are laid out once, for the window the design resolution was set
// for (the game widens its design area to that window's shape at start-up,
// and its scenes place their nodes from it). A window whose size changes
// later (split screen, a foldable opened, a desktop window resized) shows the
// same design area whole, scaled to fit with its aspect kept and bars where
// it does not fill: drawing, touches and the script's points all go through
// that fit.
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
    // The window's pixels as they are now.
    const Size& getWindowSize() const { return windowSize_; }
    // The window changed size: the design resolution stays, fitted anew.
    void setWindowSize(const Size& windowSizeInPixels);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }

    // Pixels per design unit of the window the design resolution was set
    // for: what the scenes were laid out with (a background scaled to cover
    // that window), whatever the window's size now.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Pixels per design unit in the window as it is now.
    float getFrameScale() const { return frameScale_; }
    // The part of the design area on screen, in design units.
    Size getVisibleSize() const { return designSize_; }
    Point getVisibleOrigin() const { return Point(); }
    // The design area's rectangle on the frame, in pixels (letterboxed when
    // the aspect ratios differ).
    Rect getViewportInPixels() const;
    // The part of the window the scene shows in: the viewport when it leaves
    // bars of half a pixel or more, else the whole window (a viewport a
    // rounding short of the window leaves no bar).
    Rect getShownRectInPixels() const;

    // Window pixels (origin top-left, y down) to design units (origin
    // bottom-left, y up).
    Point convertFromFramePixels(const Point& pixels) const;
    // The reverse: design units to window pixels.
    Point convertToFramePixels(const Point& design) const;

    void setFrameStatisticsShown(bool shown) { statisticsShown_ = shown; }
    bool isFrameStatisticsShown() const { return statisticsShown_; }

  private:
    RenderView() = default;
    // The show-all fit of the design area into the window now.
    float fitScale() const;

    std::string name_;
    Size windowSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float frameScale_ = 1.0f;
    bool statisticsShown_ = false;
};

}  // namespace engine
