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

// The car's collision box: its middle height, its bottom, its top and half
// its width, in the world.
constexpr float kBoxY = 150.0f;
constexpr float kBoxBottom = 120.0f;
constexpr float kBoxTop = 180.0f;
constexpr float kBoxHalfWidth = 180.0f;
// How near its side margin the car can go, and how much room the car leaves
// beside a prop it lets pass.
constexpr float kCarMargin = 180.0f;
constexpr float kClearance = 20.0f;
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
    // A prop as drawn on the screen.
    struct Sighting {
        engine::Point centre;
        engine::Size size;
    };
    // Where a prop crosses the car's box (x at the box's middle height), and
    // the span its drawn box covers from the moment it reaches the box to
    // the moment it leaves, from its last two sightings: props run on
    // straight lines from the vanishing point, growing as they come.
    struct Crossing {
        float x = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
    };
    Crossing crossingOf(engine::Node* prop, Sighting now) const;
    float steerFor(float carX) const;
    void countHits();

    Finger finger_;
    Glance glance_;
    int level_ = 0;
    int hits_ = 0;
    // Held, so that a node's address is not taken by a new one meanwhile.
    std::vector<engine::RefPtr<engine::Node>> hiddenBarriers_;
    std::vector<std::pair<engine::RefPtr<engine::Node>, Sighting>> lastSeen_;
};

DriveBot::Crossing DriveBot::crossingOf(engine::Node* prop, Sighting now) const {
    auto seen = std::find_if(lastSeen_.begin(), lastSeen_.end(),
                             [prop](const auto& entry) { return entry.first.get() == prop; });
    const Sighting before = seen == lastSeen_.end() ? now : seen->second;
    const float dy = now.centre.y - before.centre.y;
    // Place and size change alike with the height on the screen.
    auto at = [&](float y) {
        if (dy > -0.01f)
            return now;
        float ahead = (y - now.centre.y) / dy;
        auto grown = [ahead](float a, float b) { return std::max(a, a + ahead * (a - b)); };
        return Sighting{engine::Point(now.centre.x + ahead * (now.centre.x - before.centre.x), y),
                        engine::Size(grown(now.size.width, before.size.width),
                                     grown(now.size.height, before.size.height))};
    };
    const Sighting middle = at(kBoxY);
    const float half = middle.size.height / 2.0f;
    Crossing crossing{middle.centre.x, middle.centre.x, middle.centre.x};
    for (float y : {kBoxTop + half, kBoxBottom - half}) {
        Sighting then = at(y);
        crossing.left = std::min(crossing.left, then.centre.x - then.size.width / 2.0f);
        crossing.right = std::max(crossing.right, then.centre.x + then.size.width / 2.0f);
    }
    return crossing;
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
    Crossing crossing = crossingOf(next, Sighting{worldCentre(next), worldBox(next).size});
    float x = crossing.x;
    bool wanted = next->getName() == "canister" || wantBarrier;
    if (wanted)
        return x;
    // Clear of all it covers as it passes, on the side with more room.
    float left = crossing.left - kBoxHalfWidth - kClearance;
    float right = crossing.right + kBoxHalfWidth + kClearance;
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
            lastSeen_.emplace_back(prop, Sighting{worldCentre(prop), worldBox(prop).size});
    return false;
}

}  // namespace

std::unique_ptr<engine::ScriptBot> createDriveBot() {
    return std::make_unique<DriveBot>();
}

}  // namespace bots
