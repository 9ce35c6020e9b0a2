// A console demo of the engine core: a scene whose fire truck drives in and
// whose siren blinks, stepped in simulated time and printed frame by frame.
// It exists until the windowed host can play the game itself.
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class DemoScene : public Scene {
  public:
    static DemoScene* create() {
        auto* scene = new DemoScene();
        scene->init();
        scene->autorelease();
        return scene;
    }

    bool init() override {
        Scene::init();
        truck_ = Node::create();
        truck_->setContentSize(Size(200, 100));
        truck_->setPosition(1027, 200);
        addChild(truck_);
        scheduleUpdate();
        schedule([this](float) { sirenOn_ = !sirenOn_; }, "siren", 0.25f);
        return true;
    }

    void update(float dt) override {
        // Drive left at 380 units a second until the truck reaches the house.
        if (truck_->getPositionX() > 400) {
            truck_->setPositionX(truck_->getPositionX() - 380 * dt);
        }
    }

    void report() const {
        std::printf("  t=%.2fs truck x=%7.2f siren %s\n", elapsed(), truck_->getPositionX(),
                    sirenOn_ ? "ON " : "off");
    }

  private:
    static double elapsed() {
        return static_cast<double>(Clock::getInstance().getTimeOfDayMicros() -
                                   Clock::kDefaultSimulatedStart) /
               1e6;
    }

    Node* truck_ = nullptr;
    bool sirenOn_ = false;
};

}  // namespace

int main() {
    std::printf(
        "Engine demo: the game itself is not built yet.\n"
        "This runs the engine core for 2 simulated seconds: a truck node drives in and a\n"
        "siren timer blinks every 0.25 s.\n");
    Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
    Director* director = Director::getInstance();
    RenderView* view = RenderView::create("Engine demo", Size(1280, 800));
    view->setDesignResolutionSize(1027, 768, ResolutionPolicy::ShowAll);
    director->setRenderView(view);

    DemoScene* scene = DemoScene::create();
    director->runWithScene(scene);
    for (int frame = 1; frame <= 120; ++frame) {
        director->mainLoop();
        if (frame % 15 == 0)
            scene->report();
    }
    Director::destroyInstance();
    std::printf("Demo finished.\n");
    return 0;
}
