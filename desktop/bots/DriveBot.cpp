// The driving game's bot: taps the hint away and steers the car with one
// finger held down, as a player does: it drives under the canisters and
// around the barriers, takes one barrier on purpose once the gauge holds a
// few units, and is done when the gauge is full and the next button shows.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "desktop/bots/BotKit.h"
#include "desktop/bots/GameBots.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace bots {

namespace {

// The car's collision box: its middle height and its bottom, in the world.
constexpr float kBoxY = 150.0f;
constexpr float kBoxBottom = 120.0f;
// How near its side margin the car can go, and how far off a prop's line
// the car keeps to let it pass.
constexpr float kCarMargin = 180.0f;
constexpr float kPassBy = 360.0f;
// A quick swipe moves this far in a frame.
constexpr float kFingerStep = 28.0f;
constexpr int kFullGauge = 11;
// Units in the gauge before the bot drives into a barrier.
constexpr int kLevelBeforeHit = 3;

class DriveBot : public engine::ScriptBot {
  public:
    bool step(std::vector<engine::ScriptCommand>& touches) override;
    std::string progress() const override {
        return "gauge " + std::to_string(level_) + " of " + std::to_string(kFullGauge) + ", " +
               std::to_string(hits_) + " barrier hits";
    }

  private:
    // Where a prop crosses the car's box, from its last two places: props
    // run on straight lines from the vanishing point.
    float crossingX(engine::Node* prop, engine::Point now) const;
    float steerFor(float carX) const;
    void countHits();

    Finger finger_;
    Glance glance_;
    int level_ = 0;
    int hits_ = 0;
    // Held, so that a node's address is not taken by a new one meanwhile.
    std::vector<engine::RefPtr<engine::Node>> hiddenBarriers_;
    std::vector<std::pair<engine::RefPtr<engine::Node>, engine::Point>> lastSeen_;
};

float DriveBot::crossingX(engine::Node* prop, engine::Point now) const {
    auto seen = std::find_if(lastSeen_.begin(), lastSeen_.end(),
                             [prop](const auto& entry) { return entry.first.get() == prop; });
    if (seen == lastSeen_.end())
        return now.x;
    engine::Point before = seen->second;
    float dy = now.y - before.y;
    if (dy > -0.01f)
        return now.x;
    return now.x + (kBoxY - now.y) * (now.x - before.x) / dy;
}

void DriveBot::countHits() {
    // A barrier the car hit drives on hidden.
    std::vector<engine::RefPtr<engine::Node>> hidden;
    for (engine::Node* barrier : nodesNamed("barrier")) {
        if (barrier->isVisible())
            continue;
        hidden.emplace_back(barrier);
        if (std::find(hiddenBarriers_.begin(), hiddenBarriers_.end(), hidden.back()) ==
            hiddenBarriers_.end())
            ++hits_;
    }
    hiddenBarriers_ = std::move(hidden);
}

float DriveBot::steerFor(float carX) const {
    const float width = screenSize().width;
    const bool wantBarrier = hits_ == 0 && level_ >= kLevelBeforeHit;
    // The prop nearest the car that has not passed it yet.
    engine::Node* next = nullptr;
    float nextY = 0.0f;
    for (const char* kind : {"canister", "barrier"}) {
        for (engine::Node* prop : visibleNodesNamed(kind)) {
            if (worldBox(prop).getMaxY() < kBoxBottom)
                continue;
            float y = worldCentre(prop).y;
            if (!next || y < nextY) {
                next = prop;
                nextY = y;
            }
        }
    }
    if (!next)
        return width / 2.0f;
    float x = crossingX(next, worldCentre(next));
    bool wanted = next->getName() == "canister" || wantBarrier;
    if (wanted)
        return x;
    // Off its line, on the side with more room.
    float left = x - kPassBy, right = x + kPassBy;
    bool leftFits = left >= kCarMargin, rightFits = right <= width - kCarMargin;
    if (leftFits && (!rightFits || std::abs(left - carX) < std::abs(right - carX)))
        return left;
    if (rightFits)
        return right;
    return x < width / 2.0f ? width - kCarMargin : kCarMargin;
}

bool DriveBot::step(std::vector<engine::ScriptCommand>& touches) {
    engine::Node* car = visibleNode("playerCar");
    if (!glance_.seen(currentScene() && car))
        return false;
    // The hint first: a tap anywhere.
    if (engine::Node* hint = visibleNode("hintButton")) {
        if (finger_.isDown())
            finger_.lift(touches);
        else
            finger_.press(visibleCentre(hint), touches);
        return false;
    }

    level_ = static_cast<int>(visibleNodesNamed("waterUnit").size());
    countHits();
    if (level_ >= kFullGauge && hits_ > 0 && isShowing("nextButton")) {
        finger_.lift(touches);
        return true;
    }

    const engine::Size screen = screenSize();
    const float carX = car->getPositionX();
    const float step = clampStep(steerFor(carX) - carX, kFingerStep);
    if (std::abs(step) > 1.0f || !finger_.isDown())
        finger_.slideBy(engine::Point(step, 0), engine::Point(screen.width / 2, screen.height / 3),
                        touches);

    lastSeen_.clear();
    for (const char* kind : {"canister", "barrier"})
        for (engine::Node* prop : visibleNodesNamed(kind))
            lastSeen_.emplace_back(prop, worldCentre(prop));
    return false;
}

}  // namespace

std::unique_ptr<engine::ScriptBot> createDriveBot() {
    return std::make_unique<DriveBot>();
}

}  // namespace bots
