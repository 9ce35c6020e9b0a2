// Firefighting. Outside, the chosen vehicle rolls up to the burning house;
// after 2 s the view zooms into a room where fires burn at random places.
// The player drags the hose (water) or the extinguisher (powder) and holds
// the matching tool's spray on a fire for 2 s to put it out; the first two
// fires put out are replaced, so five go out in all, and then the next
// button leads on to the rescue net.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "ui/ExtensionScene.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine
class RollCar;

class FireScene : public ExtensionScene {
  public:
    static FireScene* create();

    void loadNodes() override;
    void intoRoom();
    void playFire(int type, engine::Point position, engine::Node* parent);
    void playFireInRoom(int kind, engine::Point position, engine::Node* parent);
    engine::Point createFirePosition();
    void putdown(float dt);
    void removeFire(engine::Node* node);
    void onTouchEnd();
    void onBannerClick(engine::Ref* sender);
    void addTooltip(const char* name, engine::Point position);
    void removeNode(engine::Node* node);

    // The tools, as selectedTool and as the tag of the room fires each one
    // puts out.
    static constexpr int kHose = 0;
    static constexpr int kExtinguisher = 1;
    // Children of each tool.
    static constexpr int kSprayAreaTag = 1;
    static constexpr int kSprayTag = 2;
    static constexpr int kSprayMillis = 2000;
    // Fires put out that are replaced by a new one.
    static constexpr int kRespawns = 2;
    // Draws of a place for a new fire before one that covers another is
    // taken all the same.
    static constexpr int kPlacementDraws = 20;

    engine::Sprite* getOutsideView() const { return outsideView; }
    int getSelectedTool() const { return selectedTool; }
    int getSprayStart() const { return sprayStart; }
    int getExtinguishedCount() const { return extinguishedCount; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getFires() const { return fires; }
    engine::Point getHoseHome() const { return hoseHome; }
    engine::Point getExtinguisherHome() const { return extinguisherHome; }
    engine::Sprite* getTargetFire() const { return targetFire; }
    engine::Sprite* getHose() const { return hose; }
    engine::Sprite* getExtinguisher() const { return extinguisher; }
    RollCar* getArrivingVehicle() const { return arrivingVehicle; }
    bool isSpraying() const;

  protected:
    FireScene() = default;
    ~FireScene() override;

  private:
    void placeTool(engine::Sprite* tool, engine::Point home, engine::Point sprayArea);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void startSpray(engine::Sprite* tool, const char* effect, engine::Point nozzle,
                    const char* loop);
    // A point of the room picture's 1027 x 768 layout where it shows once the
    // zoom is over, in the content layer, kept on the screen with room for a
    // fire.
    engine::Point onRoomWall(engine::Point layoutPoint) const;
    // Whether a fire at `place` would cover part of a burning one.
    bool coversAFire(engine::Point place) const;
    // A point of the UI layer in the content layer.
    engine::Point fromUILayer(engine::Point place) const;

    engine::Sprite* outsideView = nullptr;
    int selectedTool = kHose;
    int sprayStart = -1;
    int extinguishedCount = 0;
    std::vector<engine::RefPtr<engine::Sprite>> fires;
    engine::Point hoseHome;
    engine::Point extinguisherHome;
    engine::Sprite* targetFire = nullptr;
    bool hoseTipShown = false;
    bool extinguisherTipShown = false;
    engine::Sprite* hose = nullptr;
    engine::Sprite* extinguisher = nullptr;
    RollCar* arrivingVehicle = nullptr;
    engine::Sprite* crane = nullptr;
    // The room picture's own scale once the zoom is over (it covers the
    // screen), known from its size before it shows.
    float roomScale = 1.0f;
};
