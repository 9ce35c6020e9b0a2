/*
 * Reads the running scene for the bots and turns their moves into touch commands, appended to a
 * list the caller owns. The node lookups build on each other: all nodes of a name, those with a
 * visible box, then the first of them. Without a scene to read they come back empty or null.
 * Finger keeps its place and whether it is down from call to call, so a new Down comes only after
 * the Up of the last one.
 */
#include "desktop/bots/BotKit.h"

#include <algorithm>
#include <optional>

#include "engine/director/Director.h"
#include "engine/host/player/ScriptPoints.h"
#include "engine/scene/Scene.h"

namespace bots {

namespace {

// Touches keep this far inside the screen's edges.
constexpr float kEdge = 12.0f;
// Half a second at 60 frames a second.
constexpr int kGlanceFrames = 30;

}  // namespace

engine::Scene* currentScene() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (!director || director->isInTransition())
        return nullptr;
    return director->getRunningScene();
}

engine::Size screenSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

std::vector<engine::Node*> nodesNamed(const std::string& name) {
    std::vector<engine::Node*> found;
    if (engine::Scene* scene = currentScene())
        scene->collectByName(name, found);
    return found;
}

std::vector<engine::Node*> visibleNodesNamed(const std::string& name) {
    std::vector<engine::Node*> shown;
    for (engine::Node* node : nodesNamed(name)) {
        // visibleBoxOf wants somewhere to put a reason; only whether there is a box matters here.
        std::string why;
        if (engine::visibleBoxOf(*node, why))
            shown.push_back(node);
    }
    return shown;
}

engine::Node* visibleNode(const std::string& name) {
    std::vector<engine::Node*> shown = visibleNodesNamed(name);
    return shown.empty() ? nullptr : shown.front();
}

bool isShowing(const std::string& name) {
    return visibleNode(name) != nullptr;
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

engine::Point worldCentre(const engine::Node* node) {
    engine::Rect box = worldBox(node);
    return engine::Point(box.getMidX(), box.getMidY());
}

// Falls back to the centre of the whole box when no part is visible, so the point may then lie off
// the screen.
engine::Point visibleCentre(const engine::Node* node) {
    std::string why;
    std::optional<engine::Rect> box = engine::visibleBoxOf(*node, why);
    return box ? engine::Point(box->getMidX(), box->getMidY()) : worldCentre(node);
}

void Finger::add(engine::ScriptCommand::Kind kind, Touches& touches) {
    engine::ScriptCommand touch;
    touch.kind = kind;
    touch.point = engine::ScriptPoint::design(at_);
    touches.push_back(touch);
}

void Finger::press(engine::Point at, Touches& touches) {
    // Lifts before `at_` changes, so the Up is given where the finger was, not at the new point.
    if (down_)
        lift(touches);
    at_ = at;
    down_ = true;
    add(engine::ScriptCommand::Kind::Down, touches);
}

void Finger::moveTo(engine::Point at, Touches& touches) {
    if (!down_) {
        press(at, touches);
        return;
    }
    at_ = at;
    add(engine::ScriptCommand::Kind::Move, touches);
}

// Does nothing when the finger is already up, so callers need not check first.
void Finger::lift(Touches& touches) {
    if (!down_)
        return;
    down_ = false;
    add(engine::ScriptCommand::Kind::Up, touches);
}

void Finger::slideBy(engine::Point step, engine::Point regrip, Touches& touches) {
    if (!down_) {
        press(regrip, touches);
        return;
    }
    const engine::Size screen = screenSize();
    engine::Point to = at_ + step;
    // On a screen 1280 wide x may go up to 1268: from 1260 a step of 28 would reach 1288, so the
    // finger lifts at 1260. The next call presses at `regrip` and drops its own step; the one
    // after that moves again.
    if (to.x < kEdge || to.x > screen.width - kEdge || to.y < kEdge ||
        to.y > screen.height - kEdge) {
        lift(touches);
        return;
    }
    moveTo(to, touches);
}

// `limit` must not be negative, as std::clamp needs its bounds in order.
float clampStep(float value, float limit) {
    return std::clamp(value, -limit, limit);
}

bool Glance::seen(bool ready) {
    // One frame that is not ready starts the count again, so the first true comes on the 31st
    // ready frame in a row.
    frames_ = ready ? frames_ + 1 : 0;
    return frames_ > kGlanceFrames;
}

}  // namespace bots
