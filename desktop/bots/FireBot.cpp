// The firefighting bot: in the room it picks up a tool, drags its spray onto
// a fire and holds it there until the fire goes out, one fire after the
// other; on the first fire it tries the wrong tool for a second before it
// takes the right one. Done when the next button shows.
#include <cmath>

#include "desktop/bots/BotKit.h"
#include "desktop/bots/GameBots.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace bots {

namespace {

// A steady drag: this far a frame at the most.
constexpr float kDragStep = 30.0f;
// The spray is on the fire when their centres are this close, or when the
// tool goes no nearer (the hose cannot be lifted past its height).
constexpr float kOnTarget = 12.0f;
constexpr int kStuckFrames = 10;
constexpr int kWrongToolFrames = 60;
// A pause between two fires, as a player looks for the next one; and the
// spray held a moment after a fire has gone out, as a player makes sure.
constexpr int kLookFrames = 12;
constexpr int kMakeSureFrames = 15;

struct FireKind {
    const char* fire;
    const char* tool;
    const char* otherTool;
};
constexpr FireKind kKinds[] = {
    {"fire_hose", "hose", "extinguisher"},
    {"fire_extinguisher", "extinguisher", "hose"},
};

class FireBot : public engine::ScriptBot {
  public:
    bool step(std::vector<engine::ScriptCommand>& touches) override;
    std::string progress() const override {
        return std::to_string(putOut_) + " fires put out" +
               (wrongToolTried_ ? "" : ", the wrong tool not tried yet");
    }

  private:
    // The next fire to fight and its kind; false when none burns.
    bool pickFire();
    void stopSpraying(std::vector<engine::ScriptCommand>& touches);

    Finger finger_;
    Glance glance_;
    engine::RefPtr<engine::Node> fire_;
    const FireKind* kind_ = nullptr;
    bool usingWrongTool_ = false;
    bool wrongToolTried_ = false;
    int heldFrames_ = 0;
    int restFrames_ = 0;
    int stuckFrames_ = 0;
    int sureFrames_ = 0;
    engine::Point lastGap_;
    bool movedSincePress_ = false;
    int putOut_ = 0;
};

bool FireBot::pickFire() {
    for (const FireKind& kind : kKinds) {
        if (engine::Node* fire = visibleNode(kind.fire)) {
            fire_ = fire;
            kind_ = &kind;
            usingWrongTool_ = !wrongToolTried_;
            heldFrames_ = 0;
            return true;
        }
    }
    return false;
}

void FireBot::stopSpraying(std::vector<engine::ScriptCommand>& touches) {
    finger_.lift(touches);
    fire_.reset();
    kind_ = nullptr;
    restFrames_ = kLookFrames;
}

bool FireBot::step(std::vector<engine::ScriptCommand>& touches) {
    if (!glance_.seen(currentScene() && isShowing("hose")))
        return false;
    if (isShowing("nextButton")) {
        finger_.lift(touches);
        return true;
    }
    if (restFrames_ > 0) {
        --restFrames_;
        return false;
    }
    if (!fire_ && !pickFire())
        return false;

    // Put out: it fades under another name.
    if (fire_->getName() != kind_->fire || !fire_->getParent()) {
        if (++sureFrames_ < kMakeSureFrames)
            return false;
        sureFrames_ = 0;
        ++putOut_;
        stopSpraying(touches);
        return false;
    }

    engine::Node* tool = visibleNode(usingWrongTool_ ? kind_->otherTool : kind_->tool);
    if (!tool)
        return false;
    if (!finger_.isDown()) {
        finger_.press(visibleCentre(tool), touches);
        movedSincePress_ = false;
        return false;
    }
    engine::Node* area = tool->getChildByName("sprayArea");
    if (!area)
        return false;
    engine::Point gap = worldCentre(fire_.get()) - worldCentre(area);
    stuckFrames_ = gap == lastGap_ ? stuckFrames_ + 1 : 0;
    lastGap_ = gap;
    bool near = std::abs(gap.x) <= kOnTarget && std::abs(gap.y) <= kOnTarget;
    if (!near && stuckFrames_ < kStuckFrames) {
        finger_.moveTo(
            finger_.at() + engine::Point(clampStep(gap.x, kDragStep), clampStep(gap.y, kDragStep)),
            touches);
        movedSincePress_ = true;
        return false;
    }
    // A fire under the spray where the tool was picked up: the game sees the
    // spray on it once the tool moves, as a finger never holds quite still.
    if (!movedSincePress_) {
        finger_.moveTo(finger_.at() + engine::Point(1, 0), touches);
        movedSincePress_ = true;
        return false;
    }
    // On the fire: hold still.
    if (usingWrongTool_ && ++heldFrames_ >= kWrongToolFrames) {
        wrongToolTried_ = true;
        usingWrongTool_ = false;
        finger_.lift(touches);
        restFrames_ = kLookFrames;
    }
    return false;
}

}  // namespace

std::unique_ptr<engine::ScriptBot> createFireBot() {
    return std::make_unique<FireBot>();
}

}  // namespace bots
