// The doctor: the child rescued last lies in a hospital bed with its
// injuries drawn over it. Nine tools lie in a strip at the bottom; the player
// pulls one up and moves it onto the matching injury, whose treatment then
// plays. After ten treatments the next button leads on. The room and its
// tools are in DoctorScene.cpp, the treatments in DoctorTreatments.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "ui/ExtensionScene.h"

class DragSprite;
class ListViewET;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class DoctorScene : public ExtensionScene {
  public:
    static DoctorScene* create();

    // The room, then the tools, then the banner.
    void loadNodes() override;
    void loadTools();
    void onEnter() override;

    // Every tool's touch call-back: picked up (began) and put back (ended).
    void onTool(engine::Ref* sender, engine::ui::TouchEventType type);
    // Every tool's bump call-back: the treatment, then the completion check.
    void cure(engine::Ref* sender, void* data);

    // Follow-ups of the treatments, run by their actions with the node that ran them.
    void cure_medicine(engine::Node* node);
    void cure_thermometer(engine::Node* node);
    void cure_stab(engine::Node* node);
    void cure_xray(engine::Node* node);
    void cure_eyes(engine::Node* node);
    void cure_band(engine::Node* node);

    // Where the mouth, the thermometer and the bandage go on this child.
    engine::Point getMouthPosition() const;
    engine::Point getThermometerPosition() const;
    engine::Point getBandagePosition() const;

    static engine::Rect convertToWorldRect(engine::Node* node);
    // A picture shown for a second at the left, then faded out.
    void addTooltip(const char* fileName);
    // Removes the node; an injury of the scene's is forgotten too.
    void removeNode(engine::Node* node);

    // Read by tests.
    int getTreatmentCount() const { return treatmentCount; }
    bool isXrayDone() const { return xrayDone; }
    ListViewET* getToolList() const { return toolList; }
    engine::Sprite* getMouth() const { return mouth; }

  protected:
    DoctorScene() = default;

  private:
    // Above the injuries: the tools at work, the treatments' pictures.
    static constexpr int kOverInjuriesZ = 10;
    struct ToolSlot;
    struct Target;
    static const ToolSlot toolSlots[];

    // What most treatments start with: the sound, one more treatment, the
    // tool frozen.
    void beginTreatment(const char* soundFile, DragSprite* tool);
    // Treatments, one per tool.
    void cureIceBag();
    void cureMedicine();
    void cureCapsule();
    void cureBandage();
    void cureThermometer();
    void cureEyewash(void* data);
    void cureXray();
    void curePliers();
    void cureBandAid(void* data);
    void treatEye(float x, engine::Sprite* eye);
    void treatSpot(engine::Point at, engine::Sprite* injury);
    void readThermometer(engine::Node* node);
    void playWaterEffect(engine::Node* node);
    // Places a tool at a point given in its holder's space as it lies with
    // the strip at its left end, wherever the strip has been scrolled since.
    void placeInStrip(DragSprite* tool, engine::Point atLeftEnd);
    // Puts a tool at home and shows it.
    static void bringHome(DragSprite* tool);
    // A named picture at a design point of the content layer.
    engine::Sprite* addPicture(const std::string& file, const char* name, engine::Point at,
                               int z = 0);

    engine::Sprite* patient = nullptr;
    ListViewET* toolList = nullptr;
    engine::Sprite* eye2 = nullptr;
    engine::Sprite* eye1 = nullptr;
    engine::Sprite* stab = nullptr;
    engine::Sprite* bruised = nullptr;
    engine::Sprite* bruise = nullptr;
    engine::Sprite* scar = nullptr;
    engine::Sprite* mouth = nullptr;
    engine::Sprite* xrayTool = nullptr;
    DragSprite* xray = nullptr;
    DragSprite* pliers = nullptr;
    DragSprite* iceBag = nullptr;
    DragSprite* medicine = nullptr;
    DragSprite* capsule = nullptr;
    DragSprite* bandage = nullptr;
    DragSprite* thermometer = nullptr;
    DragSprite* eyewash = nullptr;
    DragSprite* bandAid = nullptr;
    engine::Rect mouthRect;
    engine::Rect eye2Rect;
    engine::Rect eye1Rect;
    engine::Rect stabRect;
    engine::Rect xrayRect;
    engine::Rect scarRect;
    engine::Rect bruiseRect;
    engine::Rect bruisedRect;
    bool eye1Done = false;
    bool eye2Done = false;
    bool xrayDone = false;
    bool scarDone = false;
    bool bruiseDone = false;
    bool medicineDone = false;
    bool capsuleDone = false;
    int32_t treatmentCount = 0;
};
