// The rescue net's bot: slides the net with one finger, lifting it once to
// end the hint; lets the first person fall beside the net to see the retry
// overlay, then catches every person under their window. Answers yes should
// a later miss ask to replay. Done when the next button shows.
#include <cmath>

#include "desktop/bots/BotKit.h"
#include "desktop/bots/GameBots.h"
#include "engine/scene/Node.h"

namespace bots {

namespace {

// The net follows a share of the distance each frame, at most this fast.
constexpr float kNetStep = 35.0f;
constexpr float kFollow = 0.6f;
// Missing on purpose: the net this far from the person.
constexpr float kMissBy = 450.0f;
// The finger works low on the screen, clear of the buttons at the top.
constexpr float kFingerY = 200.0f;

class DropBot : public engine::ScriptBot {
  public:
    bool step(std::vector<engine::ScriptCommand>& touches) override;
    std::string progress() const override {
        return std::to_string(nodesNamed("caughtPerson").size()) + " caught, " +
               std::to_string(misses_) + " missed";
    }

  private:
    // The overlay after a miss: retry ends by itself, replay asks.
    bool handleOverlay(std::vector<engine::ScriptCommand>& touches);

    Finger finger_;
    Glance glance_;
    int hintSteps_ = 0;
    int misses_ = 0;
    bool overlayUp_ = false;
};

bool DropBot::handleOverlay(std::vector<engine::ScriptCommand>& touches) {
    bool retry = isShowing("retry");
    engine::Node* yes = visibleNode("yesButton");
    if (!retry && !yes) {
        overlayUp_ = false;
        return false;
    }
    if (!overlayUp_)
        ++misses_;
    overlayUp_ = true;
    if (finger_.isDown())
        finger_.lift(touches);
    else if (yes)
        finger_.press(visibleCentre(yes), touches);
    return true;
}

bool DropBot::step(std::vector<engine::ScriptCommand>& touches) {
    engine::Node* net = visibleNode("net");
    if (!glance_.seen(currentScene() && net))
        return false;
    const engine::Size screen = screenSize();
    const engine::Point grip(screen.width / 2, kFingerY);

    // The hint: the net slides a little under the finger, and lifting it
    // starts the game.
    if (isShowing("hint")) {
        if (hintSteps_++ < 10)
            finger_.slideBy(engine::Point(hintSteps_ < 5 ? 15.0f : -15.0f, 0), grip, touches);
        else
            finger_.lift(touches);
        return false;
    }
    if (isShowing("nextButton")) {
        finger_.lift(touches);
        return true;
    }
    if (handleOverlay(touches))
        return false;

    // Who comes next: the one falling, else the one climbing into a window.
    engine::Node* person = visibleNode("person");
    if (!person)
        person = visibleNode("climbingPerson");
    if (!person)
        return false;
    float target = worldCentre(person).x;
    if (misses_ == 0)
        target += target < screen.width / 2 ? kMissBy : -kMissBy;
    float step = clampStep((target - worldCentre(net).x) * kFollow, kNetStep);
    if (std::abs(step) > 0.5f || !finger_.isDown())
        finger_.slideBy(engine::Point(step, 0), grip, touches);
    return false;
}

}  // namespace

std::unique_ptr<engine::ScriptBot> createDropBot() {
    return std::make_unique<DropBot>();
}

}  // namespace bots
