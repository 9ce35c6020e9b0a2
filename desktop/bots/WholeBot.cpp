// "whole": looks once at the running scene and checks that what must show
// whole on every screen shape does: the things a child follows lie inside
// the window, the full-screen pictures show their design band (where their
// title, sign or building is drawn), and the play button sits on the sign
// painted for it. A fault names the node and where it lies; a scene with
// nothing of the table to look at is a fault too, so a check that looked at
// nothing cannot pass.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/bots/BotKit.h"
#include "desktop/bots/GameBots.h"
#include "engine/scene/Node.h"

namespace bots {

namespace {

using engine::Point;
using engine::Rect;

// The design area the full-screen pictures' layouts are drawn for.
constexpr float kDesignWidth = 1027.0f;
constexpr float kDesignHeight = 768.0f;
// Rounding of the screen's adaptation.
constexpr float kSlack = 0.5f;

enum class Whole {
    // The node's box lies inside the window.
    Inside,
    // The picture's design band, its layout centred in it, lies inside the
    // window.
    Band,
};

struct Row {
    const char* name;
    Whole whole;
};

const Row kRows[] = {
    {"loadingPicture", Whole::Band},
    {"homePicture", Whole::Band},
    {"playButton", Whole::Inside},
    {"cutScene", Whole::Band},
    {"craneTruck", Whole::Inside},
    {"craneWheel", Whole::Inside},
    {"roadBarrier", Whole::Inside},
    {"outsideView", Whole::Band},
    {"arrivingVehicle", Whole::Inside},
    {"crane", Whole::Inside},
    {"room", Whole::Band},
    {"fire_hose", Whole::Inside},
    {"fire_extinguisher", Whole::Inside},
    {"building", Whole::Band},
    {"firemen", Whole::Inside},
    {"ambulance", Whole::Inside},
    {"windowFire", Whole::Inside},
};

// Where the play button is placed, in the home picture's design band: on
// the sign painted there.
constexpr Point kPlaySign(kDesignWidth / 2.0f, 413.0f);

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f) to (%.1f, %.1f)", r.getMinX(), r.getMinY(),
                  r.getMaxX(), r.getMaxY());
    return text;
}

Rect bandOf(const engine::Node* picture) {
    const engine::Size& size = picture->getContentSize();
    return picture->getNodeToWorldTransform().apply(Rect((size.width - kDesignWidth) / 2.0f,
                                                         (size.height - kDesignHeight) / 2.0f,
                                                         kDesignWidth, kDesignHeight));
}

class WholeBot : public engine::ScriptBot {
  public:
    bool step(std::vector<engine::ScriptCommand>& /*inputs*/) override {
        if (!currentScene())
            return false;
        fault_ = check();
        return fault_.empty();
    }
    std::string progress() const override { return fault_.empty() ? "no scene yet" : fault_; }
    std::string findFault() override { return fault_; }

  private:
    static std::string check() {
        const engine::Size screen = screenSize();
        const Rect window(-kSlack, -kSlack, screen.width + 2 * kSlack, screen.height + 2 * kSlack);
        int looked = 0;
        for (const Row& row : kRows) {
            for (engine::Node* node : nodesNamed(row.name)) {
                if (!node->isVisible())
                    continue;
                ++looked;
                const Rect box = row.whole == Whole::Band ? bandOf(node) : worldBox(node);
                if (!window.containsPoint(box.origin) ||
                    !window.containsPoint(Point(box.getMaxX(), box.getMaxY())))
                    return std::string(row.name) +
                           (row.whole == Whole::Band ? "'s design band " : " ") + describe(box) +
                           " is not inside the window " + describe(window);
            }
        }
        if (looked == 0)
            return "nothing in this scene to look at";
        std::vector<engine::Node*> play = nodesNamed("playButton");
        std::vector<engine::Node*> home = nodesNamed("homePicture");
        if (!play.empty() && !home.empty()) {
            const engine::Size& size = home.front()->getContentSize();
            const Point sign = home.front()->getNodeToWorldTransform().apply(
                kPlaySign +
                Point((size.width - kDesignWidth) / 2.0f, (size.height - kDesignHeight) / 2.0f));
            const Point button = worldCentre(play.front());
            if (std::hypot(button.x - sign.x, button.y - sign.y) > 1.0f)
                return "the play button at " + describe(Rect(button, engine::Size())) +
                       " is off its sign at " + describe(Rect(sign, engine::Size()));
        }
        return "";
    }

    std::string fault_;
};

}  // namespace

std::unique_ptr<engine::ScriptBot> createWholeBot() {
    return std::make_unique<WholeBot>();
}

}  // namespace bots
