// The game's own frames against their floors, at 1280x800 and 1920x1080:
//
//     build/release/bench/frame_bench
//
// prints Google Benchmark's lines and then one summary line per scene and
// size: the engine's frame (update and drawing), the floor's (the same
// pictures straight through SDL, the best way), their ratio and the share of
// the 16.7 ms a frame has at 60 frames a second.
//
// A scene joins the table below with a name, a way to reach the moment to
// measure, how long to measure from there and its floor: the pictures it
// shows, in drawing order, each drawn the way it is best drawn.
#include <string>
#include <vector>

#include "FrameBench.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using bench::Floor;
using bench::FrameScene;
using bench::FrameSession;

namespace {

// The menu over the home picture.
void homeFloor(engine::Scene* scene, Floor& floor) {
    floor.sprite(bench::findSprite(scene, "home/bg.jpg"), true);
    for (const char* button :
         {"home/play.png", "home/sound_on.png", "home/sound_off.png", "home/moregames.png"})
        floor.sprite(bench::findSprite(scene, button));
}

// The cut-scene from the truck's crash on: its picture covers the home
// picture, which the floor therefore leaves out.
void crashFloor(engine::Scene* scene, Floor& floor) {
    engine::Sprite* background =
        bench::findSprite(scene, "put_down_fire/firefighting_bg_ipad_1.jpg");
    floor.sprite(background, true);
    if (!background)
        return;
    background->sortAllChildren();
    for (engine::Node* child : background->getChildren()) {
        floor.sprite(dynamic_cast<engine::Sprite*>(child));
        for (engine::Node* part : child->getChildren()) {
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(part))
                floor.particles(system);
            else
                floor.sprite(dynamic_cast<engine::Sprite*>(part));
        }
    }
}

const std::vector<FrameScene> kScenes = {
    {"home", [](FrameSession& session) { session.startScene("HomeScene"); }, 0.5, homeFloor},
    // The twelve frames from 1.0 s after the play press (the crash) to 1.2 s.
    {"crash",
     [](FrameSession& session) {
         session.startScene("HomeScene");
         session.tap("playButton");
         session.run(1.0 - 1.0 / 60.0);
     },
     0.2, crashFloor},
};

}  // namespace

int main(int argc, char** argv) {
    bench::registerFrameBenchmarks(kScenes);
    return bench::runFrameBenchmarks(argc, argv);
}
