// The game's own frames against their floor, at 1280x800 and 1920x1080:
//
//     build/release/bench/frame_bench
//
// prints Google Benchmark's lines and then one summary line per scene and
// size: the game's update alone, the engine's frame (update and drawing),
// the floor's (one opaque copy of a window-sized picture), their ratio
// against its target (8) and its limit (the 16.7 ms a frame has at 60
// frames a second), the slowest frame, and the pixels the busiest frame
// wrote and wrote from fully transparent texels, per window pixel.
//
// A scene joins the table below with a name, a way to reach the moment to
// measure and how long to measure from there.
#include <string>
#include <vector>

#include "FrameBench.h"
#include "app/GameGlobals.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

using bench::FrameScene;
using bench::FrameSession;

namespace {

// The action scenes are measured with a finger on them, as they are played.
engine::EventDispatcher* touches() {
    return engine::Director::getInstance()->getEventDispatcher();
}
constexpr int kFinger = 1;

engine::Point centreOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

// The driving game 3.3 s after the hint: two props on the road with the
// trees and a stop board, the lamps flickering, the car being steered.
void enterDrive(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, engine::Point());
    session.startScene("DriveScene");
    session.tap("hintButton");
    session.run(3.3);
    touches()->dispatchTouchBegan(kFinger, engine::Point(500, 300));
    touches()->dispatchTouchMoved(kFinger, engine::Point(540, 300));
}

// The room with its three fires, the hose held on one of them, spraying.
void enterFire(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, engine::Point());
    session.startScene("FireScene");
    session.run(3.2);
    engine::Node* hose = session.find("hose");
    if (!hose)
        return;
    engine::Node* fire = session.find("fire_hose");
    engine::Point grip(60, 60);
    touches()->dispatchTouchBegan(kFinger, grip);
    engine::Node* area = hose->findByName("sprayArea");
    engine::Point to =
        fire && area ? grip + (centreOf(fire) - centreOf(area)) : grip + engine::Point(300, 200);
    touches()->dispatchTouchMoved(kFinger, to);
    session.run(0.6);
}

// The rescue net as the first person falls, the net held under them, the
// firemen's animation playing under the finger, six fires on the building.
void enterDrop(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, engine::Point());
    session.startScene("DropScene");
    session.tap("building");
    session.run(2.5 + 1.3 + 0.1);
    engine::Node* person = session.find("person");
    engine::Node* net = session.find("net");
    touches()->dispatchTouchBegan(kFinger, engine::Point(500, 200));
    if (person && net)
        touches()->dispatchTouchMoved(
            kFinger, engine::Point(500 + centreOf(person).x - centreOf(net).x, 200));
}

// The record of choices the scenes after the choices read, as the chain
// would have written it: the vehicle the other scenes are measured with,
// outfit 4, the first child.
void presetChoices() {
    gameData.clothes = 4;
    gameData.car = 0;
    gameData.child = 1;
}

// Where the measured drags have the finger, and how far it goes each frame.
engine::Point finger;
engine::Point fingerStep;

void fingerDown(FrameSession& session, engine::Point at, engine::Point step) {
    finger = at;
    fingerStep = step;
    touches()->dispatchTouchBegan(kFinger, at);
    session.frame(false);
}

void moveFinger(FrameSession&) {
    finger = finger + fingerStep;
    touches()->dispatchTouchMoved(kFinger, finger);
}

// The outfit choice with an outfit on, the strip of ten outfits dragged
// along inside its frame's clip by a finger that started on one of them.
void enterOutfit(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, finger);
    presetChoices();
    session.startScene("PersonChooseScene");
    session.run(0.5);
    session.tap("clothes_1");
    session.run(0.3);
    if (engine::Node* outfit = session.find("clothes_2"))
        fingerDown(session, centreOf(outfit), engine::Point(-8, 0));
}

// The vehicle choice once the hint has turned the page: the chosen vehicle's
// large picture growing from its place to the middle.
void enterVehicle(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, finger);
    presetChoices();
    session.startScene("CarChooseScene");
    session.run(1.4);
    session.tap("car_2");
}

// The puzzle with its first piece picked up and carried towards the outline.
void enterPuzzle(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, finger);
    presetChoices();
    session.startScene("PuzzleScene");
    session.run(0.5);
    engine::Node* piece = session.find("piece_1");
    if (!piece)
        return;
    // A flat first step picks the piece up, as a finger does.
    fingerDown(session, centreOf(piece), engine::Point(30, 0));
    moveFinger(session);
    session.frame(false);
    fingerStep = engine::Point(8, 2);
}

// The doctor giving the medicine: the bottle held to the mouth tips over,
// the water splashes, the tooltip fades.
void enterDoctor(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, finger);
    presetChoices();
    session.startScene("DoctorScene");
    session.run(1.5);
    engine::Node* medicine = session.find("medicine");
    engine::Node* mouth = session.find("mouth");
    if (!medicine || !mouth)
        return;
    // Lifted straight up out of the strip, then onto the mouth.
    fingerDown(session, centreOf(medicine), engine::Point(0, 8));
    moveFinger(session);
    session.run(0.05);
    touches()->dispatchTouchMoved(kFinger, centreOf(mouth));
    session.run(0.05);
    touches()->dispatchTouchEnded(kFinger, centreOf(mouth));
    session.run(0.4);
}

// The souvenir picture under its fireworks, a new one every 0.3 s, four or
// five burning at once.
void enterVictory(FrameSession& session) {
    touches()->dispatchTouchEnded(kFinger, finger);
    presetChoices();
    session.startScene("VictoryScene");
    session.run(2.0);
}

const std::vector<FrameScene> kScenes = {
    {"home", [](FrameSession& session) { session.startScene("HomeScene"); }, 0.5, {}},
    // The twelve frames from 1.0 s after the play press (the crash) to 1.2 s.
    {"crash",
     [](FrameSession& session) {
         session.startScene("HomeScene");
         session.tap("playButton");
         session.run(1.0 - 1.0 / 60.0);
     },
     0.2,
     {}},
    {"outfit", enterOutfit, 0.5, moveFinger},
    {"vehicle", enterVehicle, 0.5, {}},
    {"puzzle", enterPuzzle, 0.5, moveFinger},
    {"drive", enterDrive, 1.0, {}},
    {"fire", enterFire, 1.0, {}},
    {"drop", enterDrop, 0.5, {}},
    {"doctor", enterDoctor, 0.8, {}},
    {"victory", enterVictory, 1.0, {}},
};

}  // namespace

int main(int argc, char** argv) {
    return bench::runFrameBenchmarks(kScenes, argc, argv);
}
