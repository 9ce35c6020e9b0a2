// The doctor's treatments, one per tool, and what follows them; the room
// and its tools are in DoctorScene.cpp.
#include <string>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "scenes/ArtTables.h"
#include "scenes/DoctorScene.h"
#include "sound/MySoundUtil.h"
#include "sprites/DragSprite.h"
#include "ui/ListViewET.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

using engine::Point;

namespace {

// In the tool's holder, offset like the tooltip (see placeInStrip).
constexpr Point kMedicineAt{460.0f, 290.0f};
constexpr Point kCapsuleAt{190.0f, 340.0f};
constexpr Point kWaterEffectAt{585.0f, 425.0f};
constexpr Point kXrayParkedAt{605.0f, 310.0f};
constexpr float kEyeDropY = 580.0f;
constexpr float kEye1DropX = 500.0f;
constexpr float kEye2DropX = 640.0f;
constexpr Point kScarBandAt{615.5f, 436.5f};
constexpr Point kBruiseBandAt{470.0f, 436.5f};
constexpr int kBandAidZ = 30;
constexpr int kEffectTag = 2;
// Six tools count once (ice bag, medicine, capsule, bandage, x-ray, pliers) and two count twice
// (eyewash, band-aid): 6 + 4 = 10. The thermometer adds nothing.
constexpr int kTreatmentsToWin = 10;

MySoundUtil& sound() {
    return *MySoundUtil::getInstance();
}

}  // namespace

// --- treatments ----------------------------------------------------------------

void DoctorScene::beginTreatment(const char* soundFile, DragSprite* tool) {
    // The count goes up when a treatment starts, not when its animation ends, so cure() can test
    // it straight after the call.
    sound().playSound(soundFile);
    ++treatmentCount;
    tool->setFix(true);
}

// The tool comes in as sender and is matched by pointer. data matters only to the eyewash and the
// band-aid, which have two places each and learn from it which one was meant.
void DoctorScene::cure(engine::Ref* sender, void* data) {
    if (sender == iceBag)
        cureIceBag();
    else if (sender == medicine)
        cureMedicine();
    else if (sender == capsule)
        cureCapsule();
    else if (sender == bandage)
        cureBandage();
    else if (sender == thermometer)
        cureThermometer();
    else if (sender == eyewash)
        cureEyewash(data);
    else if (sender == xray)
        cureXray();
    else if (sender == pliers)
        curePliers();
    else if (sender == bandAid)
        cureBandAid(data);

    if (treatmentCount >= kTreatmentsToWin)
        showNextButton(true);
}

// The rubbing takes 4 * 0.3 s and the way home 0.2 s, 1.4 s in all, while the fade takes 2 s and
// so goes on after the bag has left. Without bruised the bag rubs where it is.
void DoctorScene::cureIceBag() {
    beginTreatment("Sounds/ice.mp3", iceBag);
    if (bruised) {
        Point onBruise = bruised->getParent()->convertToWorldSpace(bruised->getPosition());
        iceBag->setPosition(iceBag->getParent()->convertToNodeSpace(onBruise));
    }
    // The offsets -50, +50, -50, +50 add up to zero, so the bag ends the rubbing where it began.
    auto* rub = engine::MoveBy::create(0.3f, Point(-50.0f, 0.0f));
    iceBag->runAction(
        engine::Sequence::create(rub, rub->reverse(), rub->clone(), rub->reverse(),
                                 engine::MoveTo::create(0.2f, iceBag->getOriPosition())));
    if (bruised) {
        bruised->runAction(
            engine::Sequence::create(engine::FadeOut::create(2.0f),
                                     engine::CallFuncN::create(this, &DoctorScene::removeNode)));
    }
}

// Tilt, pour, tilt back and go home take 0.5 + 0.5 + 0.2 = 1.2 s, and then the mouth is hidden.
// The water starts between the two rotations, at the deepest tilt.
void DoctorScene::cureMedicine() {
    beginTreatment("Sounds/medicine.mp3", medicine);
    medicineDone = true;
    placeInStrip(medicine, kMedicineAt);
    medicine->runAction(
        engine::Sequence::create(engine::RotateBy::create(0.5f, -50.0f),
                                 engine::CallFuncN::create(this, &DoctorScene::playWaterEffect),
                                 engine::RotateBy::create(0.5f, 50.0f),
                                 engine::MoveTo::create(0.2f, medicine->getOriPosition()),
                                 engine::CallFuncN::create(this, &DoctorScene::cure_medicine)));
}

void DoctorScene::playWaterEffect(engine::Node* /*node*/) {
    engine::ParticleSystem* water =
        engine::ParticleSystem::create(Utils::getUIFilePath("waterEffect.plist"));
    if (!water)
        return;
    // No pointer to the system is kept here, so it has to remove itself once it has run out.
    water->setAutoRemoveOnFinish(true);
    water->setPosition(scaled(kWaterEffectAt));
    water->setTag(kEffectTag);
    addChildToContentLayer(water);
}

// The capsule sinks and fades in the same half second. It is not sent home but stays where it
// ended, transparent.
void DoctorScene::cureCapsule() {
    beginTreatment("Sounds/capsule.mp3", capsule);
    capsuleDone = true;
    placeInStrip(capsule, kCapsuleAt);
    capsule->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.5f, Point(0.0f, -50.0f)),
                              engine::FadeOut::create(0.5f)),
        engine::CallFuncN::create(this, &DoctorScene::cure_medicine)));
}

void DoctorScene::placeInStrip(DragSprite* tool, Point atLeftEnd) {
    Point at = scaled(atLeftEnd + Point(blankArea_width, blankArea_height));
    // The point was chosen for the strip at rest at its left end; a strip
    // scrolled since moves the holder, and the tool would miss the child.
    engine::ui::Layout* inner = toolList->getInnerContainer();
    // Only x is corrected: leftEnd takes the container's own y, so y cancels out. With the
    // container scrolled to x = -120, the tool is set 0 - (-120) = 120 further right, which makes
    // up for the holder's shift to the left.
    Point leftEnd(0.0f, inner->getPositionY());
    tool->setPosition(at + leftEnd - inner->getPosition());
}

// Has no effect until cure_xray has set xrayDone at the end of the x-ray's animation. An earlier
// try is neither counted nor fixed.
void DoctorScene::cureBandage() {
    if (!xrayDone)
        return;
    ++treatmentCount;
    bandage->setVisible(false);
    bandage->setFix(true);
    engine::Sprite* applied = uiSpriteOrEmpty("doctor/bandage.png");
    applied->setPosition(getBandagePosition());
    addChildToContentLayer(applied);
}

// Leaves treatmentCount alone. The tool goes home at once but hidden, while a picture of it shows
// for 2 s: the tooltip comes after the first second, and cure_thermometer shows the tool again
// after the second.
void DoctorScene::cureThermometer() {
    thermometer->setVisible(false);
    thermometer->setPosition(thermometer->getOriPosition());
    thermometer->setFix(true);
    engine::Sprite* reading = uiSpriteOrEmpty("doctor/thermometer.png");
    reading->setPosition(getThermometerPosition());
    reading->setLocalZOrder(kOverInjuriesZ);
    addChildToContentLayer(reading);
    reading->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f),
                                 engine::CallFuncN::create(this, &DoctorScene::readThermometer),
                                 engine::DelayTime::create(1.0f),
                                 engine::CallFuncN::create(this, &DoctorScene::cure_thermometer)));
}

// The count is read a second after the thermometer was applied, so a treatment begun in that
// second is included.
void DoctorScene::readThermometer(engine::Node* /*node*/) {
    sound().playSound("Sounds/thermometer.mp3");
    addTooltip(treatmentCount == kTreatmentsToWin ? "doctor/tooltip_thermometer_1.png"
                                                  : "doctor/tooltip_thermometer_2.png");
}

// data is compared by address with the scene's own rectangles, so the caller must pass the member
// itself, not a copy. The done flags keep an eye from being treated and counted twice.
void DoctorScene::cureEyewash(void* data) {
    if (data == &eye2Rect && !eye2Done) {
        eye2Done = true;
        treatEye(kEye2DropX, eye2);
    } else if (data == &eye1Rect && !eye1Done) {
        eye1Done = true;
        treatEye(kEye1DropX, eye1);
    }
}

void DoctorScene::treatEye(float x, engine::Sprite* eye) {
    beginTreatment("Sounds/eyewash.mp3", eyewash);
    eyewash->setVisible(false);
    engine::Sprite* bottle = uiSpriteOrEmpty("doctor/eyewash_1.png");
    bottle->setPosition(scaled(Point(x, kEyeDropY)));
    addChildToContentLayer(bottle);
    engine::Sprite* drop = uiSpriteOrEmpty("doctor/eyewash_3.png");
    drop->setPosition(scaled(Point(x, kEyeDropY)));
    addChildToContentLayer(drop);
    drop->runAction(
        engine::Sequence::create(engine::MoveBy::create(1.0f, scaled(Point(0.0f, -50.0f))),
                                 engine::CallFuncN::create(this, &DoctorScene::cure_eyes)));
    bottle->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f),
                                 engine::CallFuncN::create(this, &DoctorScene::removeNode)));
    // The eye clears; its picture stays, transparent.
    eye->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f)));
}

// The film shows for 2 s, then xrayTool appears and pulses for 4 * 0.1 s. cure_xray therefore
// comes after 2.4 s, and the bandage works only from then on.
void DoctorScene::cureXray() {
    beginTreatment("Sounds/x-ray.mp3", xray);
    xray->setPosition(scaled(kXrayParkedAt));
    xray->setVisible(false);
    engine::Sprite* film = uiSpriteOrEmpty("doctor/x_ray2_tool.png");
    film->setPosition(scaled(xrayToolPosition));
    addChildToContentLayer(film);
    film->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f),
                                 engine::CallFuncN::create(this, &DoctorScene::removeNode)));
    if (!xrayTool)
        return;
    auto* pulse = engine::ScaleBy::create(0.1f, 1.1f);
    xrayTool->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.0f), engine::Show::create(), pulse,
                                 pulse->reverse(), pulse->clone(), pulse->reverse(),
                                 engine::CallFuncN::create(this, &DoctorScene::cure_xray)));
}

// The picture waits 0.5 s, then jerks 10 to the right and back twice in 0.4 s, so cure_stab comes
// at 0.9 s.
void DoctorScene::curePliers() {
    beginTreatment("Sounds/pliers.mp3", pliers);
    pliers->setVisible(false);
    engine::Sprite* pulling = uiSpriteOrEmpty("doctor/pliers.png");
    pulling->setPosition(scaled(pliersPosition));
    auto* pull = engine::MoveBy::create(0.1f, Point(10.0f, 0.0f));
    pulling->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), pull, pull->reverse(), pull->clone(), pull->reverse(),
        engine::CallFuncN::create(this, &DoctorScene::cure_stab)));
    addChildToContentLayer(pulling);
}

// As in cureEyewash, the address in data picks the spot, and its flag keeps it from being counted
// twice.
void DoctorScene::cureBandAid(void* data) {
    if (data == &scarRect && !scarDone) {
        scarDone = true;
        treatSpot(kScarBandAt, scar);
    } else if (data == &bruiseRect && !bruiseDone) {
        bruiseDone = true;
        treatSpot(kBruiseBandAt, bruise);
    }
}

// The injury vanishes under the band-aid: it fades from 0.5 s to 1.0 s, while the band-aid stays
// opaque until 0.8 s and is gone at 1.3 s. injury may be null; then only the band-aid plays.
void DoctorScene::treatSpot(Point at, engine::Sprite* injury) {
    beginTreatment("Sounds/bandage.mp3", bandAid);
    bandAid->setVisible(false);
    engine::Sprite* applied = uiSpriteOrEmpty("doctor/band-aid.png");
    applied->setLocalZOrder(kBandAidZ);
    applied->setPosition(scaled(at));
    addChildToContentLayer(applied);
    // The faded band-aid is left in place.
    applied->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.8f), engine::FadeOut::create(0.5f),
                                 engine::CallFuncN::create(this, &DoctorScene::cure_band)));
    if (injury) {
        injury->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f),
                                     engine::CallFuncN::create(this, &DoctorScene::removeNode)));
    }
}

// --- follow-ups ----------------------------------------------------------------

void DoctorScene::bringHome(DragSprite* tool) {
    // Moved before it is shown, so the tool does not flash up where it was last used.
    tool->setPosition(tool->getOriPosition());
    tool->setVisible(true);
}

// The last step of both the medicine and the capsule. Hiding a hidden mouth changes nothing, so
// their order does not matter.
void DoctorScene::cure_medicine(engine::Node* /*node*/) {
    mouth->setVisible(false);
}

// node is the reading picture that ran the sequence. The tool was moved home in cureThermometer
// and only has to be shown.
void DoctorScene::cure_thermometer(engine::Node* node) {
    mouth->setVisible(false);
    removeNode(node);
    thermometer->setVisible(true);
}

void DoctorScene::cure_stab(engine::Node* node) {
    stab->runAction(engine::FadeOut::create(0.5f));
    removeNode(node);
    bringHome(pliers);
}

void DoctorScene::cure_xray(engine::Node* /*node*/) {
    // This flag is what cureBandage waits for.
    xrayDone = true;
    if (xrayTool)
        removeNode(xrayTool);
    bringHome(xray);
}

void DoctorScene::cure_eyes(engine::Node* node) {
    removeNode(node);
    bringHome(eyewash);
}

void DoctorScene::cure_band(engine::Node* /*node*/) {
    bandAid->setPosition(bandAid->getOriPosition());
    bandAid->enableTouch();
    bandAid->setVisible(true);
}
