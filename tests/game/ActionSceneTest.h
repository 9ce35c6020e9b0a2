// Fixture for the three action scenes (driving, firefighting, rescue net): a
// launched game, their sounds as short WAVs, and the checks they share: which
// loop sounds are registered, nodes by name, pinned random draws, and the
// ways of leaving a scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SceneTest.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"
#include "ui/ExtensionScene.h"
#include "utils/Utils.h"

namespace game::testing {

// An artist's building picture of 20:9 in place of the 4:3 one.
inline std::shared_ptr<PictureSizeLoader> wideBuildingLoader() {
    return std::make_shared<ResizedPicturesLoader>(
        std::vector<std::string>{"firefighting_bg_ipad_1.jpg"}, engine::Size(1707, 768));
}

class ActionSceneTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (const char* sound :
             {"Sounds/11.driving.wav", "Sounds/12.driving1.wav", "Sounds/13.scaleplate.wav",
              "Sounds/5.Fire.wav", "Sounds/15.water pipe.wav", "Sounds/16.foam extinguisher.wav",
              "Sounds/17.Ambulance.wav", "Sounds/18.people fall.wav",
              "Sounds/19.people fall and up.wav"})
            writeWav(package / sound, 2205);
        for (const char* effect : {"UI/water.plist", "UI/powder.plist"})
            writeFile(package / effect, kSprayEffect);
    }

    // A small endless spray.
    static constexpr const char* kSprayEffect =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><integer>20</integer>"
        "<key>emissionRate</key><real>20</real>"
        "<key>duration</key><real>-1</real>"
        "<key>emitterType</key><integer>0</integer>"
        "<key>particleLifespan</key><real>0.5</real>"
        "<key>startParticleSize</key><real>10</real>"
        "<key>finishParticleSize</key><real>10</real>"
        "<key>textureFileName</key><string>drop.png</string>"
        "</dict></plist>\n";

    // The game launched, then a new S running on its own (no slide).
    template <class S>
    S* start(float width = 1027, float height = 768) {
        launch(width, height);
        S* scene = S::create();
        show(scene);
        EXPECT_EQ(running(), scene);
        return scene;
    }

    static bool loopRegistered(const std::string& name) {
        for (const auto& [loop, id] : MySoundUtil::getInstance()->getLoopSounds())
            if (loop == name)
                return true;
        return false;
    }
    // The audio events for `path` since the record was last cleared, as
    // "started effect", "stopped loop", ...
    std::vector<std::string> eventsFor(const std::string& path) const {
        std::vector<std::string> found;
        for (const std::string& event : audioEvents)
            if (event.size() > path.size() &&
                event.compare(event.size() - path.size(), path.size(), path) == 0)
                found.push_back(event.substr(0, event.size() - path.size() - 1));
        return found;
    }

    // The first node named `name` under `root`, depth first; null if none.
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return root ? root->findByName(name) : nullptr;
    }
    static std::vector<engine::Node*> findAll(engine::Node* root, const std::string& name) {
        std::vector<engine::Node*> found;
        if (root)
            root->collectByName(name, found);
        return found;
    }

    static engine::Point centre(engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // The next `n` game draws after Utils::srand48(seed), with the generator
    // seeded again so that the code under test sees the same ones.
    static std::vector<long> drawsAfter(long seed, int n) {
        Utils::srand48(seed);
        std::vector<long> draws;
        for (int i = 0; i < n; ++i)
            draws.push_back(Utils::lrand48());
        Utils::srand48(seed);
        return draws;
    }

    // The ways of leaving a scene through the base frame's question.
    enum class Leave { HomeYes, BackYes };
    // Asks the start-over question and answers YES; returns once the answer
    // has come (the dialog closes in 0.2 s), in the frame the answer came.
    void leaveByYes(Leave how, ExtensionScene* scene) {
        if (how == Leave::HomeYes) {
            tap(centre(scene->getHomeButton()));
        } else {
            backKey();
        }
        ASSERT_EQ(dialogsOnScreen().size(), 1u);
        tap(centre(buttonsOf(dialogsOnScreen()[0])[0]));
        for (int i = 0; i < 60 && !answered(); ++i)
            frame();
        ASSERT_TRUE(answered()) << "YES was never answered";
    }
    bool answered() const {
        for (const DialogSeen& seen : dialogs)
            if (seen.action == "answered")
                return true;
        return false;
    }
    static bool sliding() { return dynamic_cast<engine::TransitionScene*>(running()) != nullptr; }
};

}  // namespace game::testing
