// Fixtures for the outfit choice, the vehicle choice and the puzzle, and for
// the widgets and the puzzle piece they are made of: their pictures at the
// sizes of the package (the puzzle pieces at their drop zones' sizes), their
// sounds, the record's writes, a clock that moves with the frames (touch
// times and scroll speeds are read from it), and nodes found by name.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SceneTest.h"
#include "engine/base/Report.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "scenes/PuzzleScene.h"

namespace game::testing {

class ChoicePictureLoader : public PictureSizeLoader {
  public:
    bool load(const std::string& path, engine::Size& pixelSize, void*& handle) override {
        static const std::vector<std::pair<std::string, engine::Size>> sizes = {
            {"person_choose/clothes_", {280, 560}},
            {"person_choose/model.png", {280, 560}},
            {"person_choose/kuang.jpg", {736, 640}},
            {"person_choose/bg_ipad.jpg", {1027, 768}},
            {"car_choose/large_car_", {520, 380}},
            {"car_choose/car_", {260, 190}},
            {"car_choose/selectbg_ipad.png", {1027, 768}},
            {"puzzle/car_puzzle_", {720, 590}},
            {"puzzle/slide_ipad.png", {268, 600}},
        };
        int vehicle = 0, piece = 0;
        std::string base = path.substr(path.find_last_of('/') + 1);
        if (std::sscanf(base.c_str(), "car_%d_puzzle_%d.png", &vehicle, &piece) == 2 &&
            vehicle >= 1 && vehicle <= kPuzzleVehicles && piece >= 1 &&
            piece <= kPiecesPerVehicle) {
            pixelSize = componentSize[(vehicle - 1) * kPiecesPerVehicle + piece - 1];
            handle = nullptr;
            return true;
        }
        for (const auto& [fragment, size] : sizes) {
            if (path.find(fragment) != std::string::npos) {
                pixelSize = size;
                handle = nullptr;
                return true;
            }
        }
        return PictureSizeLoader::load(path, pixelSize, handle);
    }
};

class ChoiceSceneTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (const char* sound :
             {"Sounds/7.choose1.wav", "Sounds/4.magnifier.wav", "Sounds/10.puzzle.wav"})
            writeWav(package / sound, 2205);
        engine::TextureCache::getInstance().setLoader(std::make_shared<ChoicePictureLoader>());
        recordSink_ = engine::addReportSink(
            [this](const std::string& event, const engine::ReportFields& fields) {
                if (event != "gameData")
                    return;
                std::string write;
                for (const auto& [key, value] : fields)
                    write += (key == "value" ? "=" : "") + value.toText();
                writes.push_back(write);
            });
    }
    void TearDown() override {
        engine::removeReportSink(recordSink_);
        SceneTest::TearDown();
    }

    // Frames that move the clock, as the runner's do.
    static void frame(float dt = kFrame) {
        engine::Clock::getInstance().advance(dt);
        engine::Director::getInstance()->runFrame(dt);
    }
    static void wait(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            frame();
    }
    static void tap(engine::Point at) {
        down(at);
        frame();
        up(at);
    }
    // Down at `from`, one move a frame in `steps` even steps to `to`, up
    // there unless `release` is false.
    static void drag(engine::Point from, engine::Point to, int steps, bool release = true) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        if (release)
            up(to);
    }

    // The game on a screen of this size, showing `scene` (replaced at once).
    template <class S>
    S* start(S* (*create)(), float width = 1027, float height = 768) {
        launch(width, height);
        show(create());
        return dynamic_cast<S*>(running());
    }
    // Ends the game started, for a table row to start another.
    void quitGame() {
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        audioEvents.clear();
        writes.clear();
    }

    // The first node of this name under `root` (depth first).
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return root ? root->findByName(name) : nullptr;
    }
    static engine::Node* find(const std::string& name) { return find(running(), name); }
    template <class T>
    static T* find(const std::string& name) {
        return dynamic_cast<T*>(find(name));
    }
    // The middle of a node's box in world coordinates.
    static engine::Point centre(engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    static std::string pictureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    static bool shownAndTouchable(engine::ui::Widget* widget) {
        return widget->isVisible() && widget->isTouchEnabled();
    }

    // The record's writes, "car=4".
    std::vector<std::string> writes;

  private:
    int recordSink_ = 0;
};

// No game: a plain running scene on a 1027 x 768 screen to put widgets on.
class WidgetTest : public ChoiceSceneTest {
  protected:
    void SetUp() override {
        ChoiceSceneTest::SetUp();
        useScreen(1027, 768)->setDesignResolutionSize(1027, 768, engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    // A listener after every node's, claiming every touch without
    // swallowing: it sees what the widgets let through, as "b", "m", "e", "c".
    void listenBelow() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            below += 'b';
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch*, engine::Event*) { below += 'm'; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { below += 'e'; };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { below += 'c'; };
        dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    engine::Scene* scene = nullptr;
    std::string below;
};

}  // namespace game::testing
