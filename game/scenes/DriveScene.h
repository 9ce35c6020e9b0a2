// The driving game: the fire vehicle drives down a road seen from behind.
// Trees, stop boards, water canisters and barriers come out of the road's
// vanishing point, growing as they approach; the player steers to catch the
// canisters, which fill the water gauge, and to dodge the barriers, which
// cost a unit and shake the screen. Eleven units show the next button. The
// props start once the opening hint has been tapped away.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "ui/ExtensionScene.h"

namespace engine {
class Sprite;
}
class Car;

class DriveScene : public ExtensionScene {
  public:
    static DriveScene* create();

    void loadNodes() override;
    void hint();
    void removeDialog(engine::Ref* sender, engine::ui::TouchEventType type);
    void startGame();
    void addProps();
    void addTree();
    void addBoard();
    void removeProps(engine::Node* node);
    void addWater();
    void subWater();
    void _shakeScreen();
    // The collision test.
    void update(float dt) override;

    // Prop tags.
    static constexpr int kBarrier = 0;
    static constexpr int kCanister = 1;
    static constexpr int kFullGauge = 11;
    static constexpr int kHintTag = 90;
    // A gauge unit's tag is its level plus this.
    static constexpr int kUnitTagBase = 100;

    Car* getPlayerCar() const { return playerCar; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getProps() const { return props; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getScenery() const { return scenery; }
    int getWaterLevel() const { return waterLevel; }
    int getIsDay() const { return isDay; }
    engine::Sprite* getWaterGauge() const { return waterGauge; }

  protected:
    DriveScene() = default;

  private:
    // Sends a prop, tree or board from `from` to `to`, growing to `scale`,
    // then removes it.
    void launch(engine::Sprite* sprite, engine::Point from, engine::Point to, float scale,
                float duration);

    Car* playerCar = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> props;
    std::vector<engine::RefPtr<engine::Sprite>> scenery;
    int waterLevel = 0;
    int isDay = 0;
    engine::Sprite* waterGauge = nullptr;
};
