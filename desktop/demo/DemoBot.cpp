// The engine demo's one bot, "press": it presses the button in the middle of
// the page, and is done once the next page has slid in. The runner's own
// tests play it.
#include <string>

#include "desktop/Bots.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

class PressBot : public engine::ScriptBot {
  public:
    bool step(std::vector<engine::ScriptCommand>& touches) override {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        if (!first_)
            first_ = scene;
        if (director->isInTransition())
            return false;
        if (scene != first_)
            return true;
        engine::ScriptCommand touch;
        touch.kind = pressed_ ? engine::ScriptCommand::Kind::Up : engine::ScriptCommand::Kind::Down;
        touch.point = engine::ScriptPoint::named("button");
        touches.push_back(touch);
        pressed_ = !pressed_;
        presses_ += pressed_ ? 1 : 0;
        return false;
    }
    std::string progress() const override {
        return "pressed the button " + std::to_string(presses_) + " times";
    }

  private:
    const engine::Scene* first_ = nullptr;
    bool pressed_ = false;
    int presses_ = 0;
};

}  // namespace

std::unique_ptr<engine::ScriptBot> brasslo::createBot(const std::string& name) {
    if (name == "press")
        return std::make_unique<PressBot>();
    return nullptr;
}
