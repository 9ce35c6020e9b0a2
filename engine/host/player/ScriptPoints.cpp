/*
 * Finds the window pixel a script point stands for. Pixels are taken as they are, design units are
 * converted through the rendering view, and a node's name is looked up in the running scene and
 * becomes the centre of the part of that node that can be seen. Visibility is worked out in design
 * units, and only the final point is turned into pixels. Failures come back as an empty optional
 * with the reason in the caller's string.
 */
#include "engine/host/player/ScriptPoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

std::string describe(const Node& node) {
    return node.getName().empty() ? std::string("an unnamed node") : "'" + node.getName() + "'";
}

// What the window shows, in design units: the whole window, or within the
// bars of a window resized to another shape, the design area.
Rect windowInDesignUnits(const RenderView& view) {
    // Two opposite corners are converted, and min and abs rebuild the rectangle whichever way the
    // axes run: corners landing at (0, 640) and (960, 0) give origin (0, 0) and size 960 by 640.
    Rect shown = view.getShownRectInPixels();
    Point a = view.convertFromFramePixels(shown.origin);
    Point b = view.convertFromFramePixels(
        Point(shown.origin.x + shown.size.width, shown.origin.y + shown.size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Asks for the director only if it exists, so looking for a view never creates one. Callers must
// handle null.
RenderView* currentView() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getRenderView() : nullptr;
}

}  // namespace

// The reason is written only on failure, and the first check that fails supplies it. The result is
// in design units, cut to the window and to the clipping ancestors.
std::optional<Rect> visibleBoxOf(const Node& node, std::string& why) {
    // The walk starts at the node itself and goes up to the root, because one hidden ancestor
    // hides everything beneath it. The nearest hidden one is named.
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            why = n == &node ? "hidden" : "inside " + describe(*n) + ", which is hidden";
            return std::nullopt;
        }
    }
    if (node.getDisplayedOpacity() == 0) {
        why = "fully transparent";
        return std::nullopt;
    }
    RenderView* view = currentView();
    if (!view) {
        why = "no rendering view";
        return std::nullopt;
    }
    const Size& size = node.getContentSize();
    Rect box = node.getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, size.width, size.height));
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) {
        why = "of no size";
        return std::nullopt;
    }
    Rect window = windowInDesignUnits(*view);
    float minX = std::max(box.getMinX(), window.getMinX());
    float maxX = std::min(box.getMaxX(), window.getMaxX());
    float minY = std::max(box.getMinY(), window.getMinY());
    float maxY = std::min(box.getMaxY(), window.getMaxY());
    // Touching edges do not count as visible: a box from x 960 to 1000 against a window from 0 to
    // 960 gives minX and maxX both 960, which is off screen.
    if (maxX <= minX || maxY <= minY) {
        why = "off screen";
        return std::nullopt;
    }
    Rect shown(minX, minY, maxX - minX, maxY - minY);
    // A clipping ancestor (a scrolled list, a window opening) hides what
    // lies outside it from the finger as well as from the eye, up to a node
    // drawn unclipped.
    for (const Node* n = &node; n->getParent() && !n->isUnclipped(); n = n->getParent()) {
        const Node* clipper = n->getParent();
        if (std::optional<Rect> clip = clipper->getChildClipRect()) {
            // The rectangle shrinks with each clipper, so two clips that each leave a part of the
            // node may together leave nothing. The message names the one at which the rest ran
            // out.
            shown = shown.intersection(*clip);
            if (shown.size.width <= 0.0f || shown.size.height <= 0.0f) {
                why = "clipped away by " + describe(*clipper);
                return std::nullopt;
            }
        }
    }
    return shown;
}

namespace {

std::optional<Point> placeOnScreen(const ScriptPoint& point, std::string& error,
                                   std::optional<Point> from) {
    // Cleared first, so that a point found leaves no message from an earlier call.
    error.clear();
    if (point.offset && !from) {
        error = "a step (~) needs a point the finger was at before";
        return std::nullopt;
    }
    // Handled before the view is fetched, so pixel points work even without one.
    if (point.unit == ScriptPoint::Unit::Pixels)
        return point.offset ? *from + point.value : point.value;
    RenderView* view = currentView();
    if (!view) {
        error = "no rendering view to place the point in";
        return std::nullopt;
    }
    if (point.unit == ScriptPoint::Unit::Design) {
        if (!point.offset)
            return view->convertToFramePixels(point.value);
        // A step in design units is the same step in pixels anywhere on screen.
        Point step =
            view->convertToFramePixels(point.value) - view->convertToFramePixels(Point(0.0f, 0.0f));
        // Subtracting the converted origin removes the view's offset and leaves the scale: at
        // scale 2 with a 100 pixel bar on the left, a step of 10 converts to 120 - 100 = 20
        // pixels.
        return *from + step;
    }

    // The view was reached through the director, so it exists by now and this creates nothing.
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) {
        error = "no running scene to find '" + point.node + "' in";
        return std::nullopt;
    }
    std::vector<Node*> named;
    scene->collectByName(point.node, named);
    if (named.empty()) {
        error = "no node named '" + point.node + "' in the running scene";
        if (director->isInTransition())
            error += " (a transition is running)";
        return std::nullopt;
    }
    std::vector<Rect> boxes;
    std::string reasons;
    // Only visible nodes compete for the name: with three nodes of that name and two of them
    // hidden, the third is used. The reasons for the hidden ones are kept in case none is left.
    for (Node* node : named) {
        std::string why;
        if (std::optional<Rect> box = visibleBoxOf(*node, why)) {
            boxes.push_back(*box);
        } else {
            reasons += (reasons.empty() ? "" : "; ") + why;
        }
    }
    // Refused instead of taking the first, as the script could otherwise touch a different node
    // than it meant without anyone noticing.
    if (boxes.size() > 1) {
        error = std::to_string(boxes.size()) + " visible nodes are named '" + point.node +
                "'; a script must name one";
        return std::nullopt;
    }
    if (boxes.empty()) {
        error = named.size() == 1 ? "node '" + point.node + "' is not visible: " + reasons
                                  : "none of the " + std::to_string(named.size()) +
                                        " nodes named '" + point.node + "' is visible: " + reasons;
        return std::nullopt;
    }
    // The centre of the visible part, not of the whole node: a node from x 900 to 1100 in a window
    // ending at 960 is touched at 930, where its own centre, 1000, would be off screen.
    return view->convertToFramePixels(Point(boxes[0].getMidX(), boxes[0].getMidY()));
}

}  // namespace

std::optional<Point> resolveScriptPoint(const ScriptPoint& point, std::string& error,
                                        std::optional<Point> from) {
    std::optional<Point> placed = placeOnScreen(point, error, from);
    // A step from a point far out, or design units scaled up, can leave the
    // numbers a float holds: no screen has such a point.
    if (placed && !(std::isfinite(placed->x) && std::isfinite(placed->y))) {
        // For example, a step of 3e38 from a point at 3e38 overflows to infinity. Failing here
        // gives the script a message, where a host would drop such a touch.
        error = "the point lies past any screen's numbers";
        return std::nullopt;
    }
    return placed;
}

}  // namespace engine
