// Turns a script's point into window pixels against what is on screen when
// the command runs: design units through the rendering view, a node name
// through the running scene, an offset from the finger's last point.
//
// A name stands for the one visible node of that name: it, and every
// ancestor, is visible with an opacity above zero, and part of its box lies
// inside the window and inside every clipping ancestor (a list, a window
// opening). Its point is the centre of that part of the box, so a button
// half off an edge or half scrolled out of its list is still pressed where
// it shows. A name that no visible node bears is an error, and so is a name
// that two visible nodes bear: a script that could press either of two
// things says nothing certain.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/host/session/Script.h"

namespace engine {

class Node;

// The point in window pixels, or nullopt with `error` saying why not (the
// view or scene is missing, the name is unknown, hidden or ambiguous, an
// offset has no point to start from). An offset is taken from `from`, in
// window pixels.
std::optional<Point> resolveScriptPoint(const ScriptPoint& point, std::string& error,
                                        std::optional<Point> from = std::nullopt);

// The part of the node's box inside the window, in design units; nullopt
// with `why` set when the node is not visible ("hidden", "hidden by its
// parent 'menu'", "fully transparent", "off screen", "clipped away by
// 'list'", "of no size").
std::optional<Rect> visibleBoxOf(const Node& node, std::string& why);

}  // namespace engine
