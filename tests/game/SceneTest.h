// Fixture for scene tests: the game started through its own hook on a screen
// of the test's size (so the screen globals, the pause manager and the
// loading scene are real), pictures that "load" with a size from a small
// table, the game's sounds as short WAVs, host calls and dialogs recorded,
// and touches, keys and frames in design units.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "GameTest.h"
#include "app/ApplicationHook.h"
#include "engine/base/Report.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Menu.h"
#include "scenes/SceneTable.h"
#include "ui/Dialog.h"
#include "utils/ScreenPlacement.h"

namespace game::testing {

// A dialog's report: opened (with its texts) or answered.
struct DialogSeen {
    std::string action;
    // Stays 0 when the report carries no "code" field.
    int code = 0;
    std::string content;
    std::vector<std::string> buttons;  // opened: the texts, left to right
};

// Every picture loads, but those named in missing(); its size comes from the
// file name, 100 x 100 when the table does not know it.
class PictureSizeLoader : public engine::TextureLoader {
  public:
    // File names (no folder) that do not load, as in a damaged package.
    static std::set<std::string>& missing() {
        static std::set<std::string> names;
        return names;
    }
    bool load(const std::string& path, engine::Size& pixelSize, void*& handle) override {
        if (missing().count(path.substr(path.find_last_of('/') + 1)))
            return false;
        static const std::map<std::string, engine::Size> sizes = {
            {"homepage.png", {88, 88}},
            {"moregames2.png", {88, 88}},
            {"right.png", {100, 100}},
            {"play.png", {360, 150}},
            {"sound_on.png", {112, 112}},
            {"sound_off.png", {112, 112}},
            {"moregames.png", {112, 112}},
            {"dialog_bg.png", {150, 150}},
            {"dialog_btn_pos.png", {210, 96}},
            {"dialog_btn_neg.png", {210, 96}},
            {"bg.jpg", {1027, 768}},
            {"loadingbg.png", {1027, 768}},
            // The action scenes: their geometry depends on these.
            {"car.png", {820, 300}},
            {"steering_wheel.png", {220, 220}},
            {"oil_meter_1.png", {72, 400}},
            {"oil_meter_2.png", {52, 25}},
            {"add_water_1.png", {120, 160}},
            {"add_water_2.png", {110, 162}},
            {"barrier_1.png", {180, 134}},
            {"barrier_2.png", {120, 150}},
            {"barrier_3.png", {180, 146}},
            {"tree_2.png", {200, 302}},
            {"stop_board.png", {140, 240}},
            {"firefighting_bg_ipad_1.jpg", {1027, 768}},
            {"crane.png", {1027, 768}},
            {"room_bg_ipad_1.png", {1027, 768}},
            {"pipe.png", {740, 840}},
            {"extinguisher.png", {150, 240}},
            {"pipe_fire_1_1.png", {93, 79}},
            {"extinguisher_fire_1.png", {93, 79}},
            {"firemen_1.png", {360, 200}},
            {"firemen_2.png", {360, 200}},
            {"firefighting_child_1.png", {84, 150}},
            {"firefighting_child_2.png", {84, 150}},
            {"firefighting_car_7.png", {342, 251}},
            {"retry.png", {360, 300}},
            {"replay.png", {428, 300}},
            {"yes.png", {116, 116}},
            {"no.png", {116, 116}},
        };
        std::string base = path.substr(path.find_last_of('/') + 1);
        auto found = sizes.find(base);
        pixelSize = found != sizes.end() ? found->second : engine::Size(100, 100);
        handle = nullptr;
        return true;
    }
    void unload(void*) override {}
};

// The pictures whose paths end so loaded at another size: full-screen ones
// drawn for every screen shape (1709 x 768), or an artist's, in place of the
// 4:3 ones.
class ResizedPicturesLoader : public PictureSizeLoader {
  public:
    ResizedPicturesLoader(std::vector<std::string> endings, engine::Size size)
        : endings_(std::move(endings)), size_(size) {}
    bool load(const std::string& path, engine::Size& pixelSize, void*& handle) override {
        bool loaded = PictureSizeLoader::load(path, pixelSize, handle);
        for (const std::string& ending : endings_)
            if (path.ends_with(ending))
                pixelSize = size_;
        return loaded;
    }

  private:
    std::vector<std::string> endings_;
    engine::Size size_;
};

class SceneTest : public GameTest {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // The base runs first because it points the file and audio services at the temporary
        // package; the path resolver and the loader set below build on that, and the resolver
        // replaces the base's own.
        GameTest::SetUp();
        // The game names MP3s; the headless player reads these WAVs for them.
        for (const char* sound :
             {"Sounds/backgroundmusic.wav", "Sounds/next.wav", "Sounds/play.wav",
              "Sounds/6.alarm-1.wav", "Sounds/TruckDriving1.wav", "Sounds/TruckDriving1_crash.wav"})
            writeWav(package / sound, 2205);
        const std::string root = package.path();
        // The root is captured by value because the resolver is called long after SetUp has
        // returned. "Sounds/next.mp3" resolves to the package root plus "Sounds/next.wav"; a name
        // with another ending only gets the root put in front.
        engine::AudioEngine::getInstance()->setPathResolver([root](const std::string& name) {
            std::string path = root + name;
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0)
                path.replace(path.size() - 4, 4, ".wav");
            return path;
        });
        engine::TextureCache::getInstance().setLoader(std::make_shared<PictureSizeLoader>());
        // A second sink beside the base fixture's, which keeps only "sound" events; this one keeps
        // "host" and "dialog". It captures the fixture, so it must be removed before the fixture
        // goes.
        sink_ = engine::addReportSink(
            [this](const std::string& event, const engine::ReportFields& fields) {
                if (event == "host")
                    hostCalls.push_back(describeHostCall(fields));
                else if (event == "dialog")
                    dialogs.push_back(describeDialog(fields));
            });
    }

    void TearDown() override {
        engine::removeReportSink(sink_);
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextureCache::getInstance().setLoader(nullptr);
        PictureSizeLoader::missing().clear();
        GameTest::TearDown();
    }

    // The host's start: the creation hook, then launching (the loading scene runs).
    void launch(float width = 1027, float height = 768) {
        // The view has to be in place before the application launches, since start-up works the
        // screen globals out from its size.
        useScreen(width, height);
        brassloCreateApplication(nullptr, nullptr);
        ASSERT_NE(engine::Application::getInstance(), nullptr);
        engine::Application::getInstance()->applicationDidFinishLaunching();
    }
    static engine::Application& app() { return *engine::Application::getInstance(); }

    // Replaces the running scene at once (one frame).
    static void show(engine::Scene* scene) {
        engine::Director::getInstance()->replaceScene(scene);
        frame();
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // The running scene's class name ("" for none).
    static std::string runningName() {
        return running() ? engine::getClassName(typeid(*running())) : "";
    }
    // The scene the chain leads to from `scene`, as the scene table says.
    static std::string nextSceneName(const char* scene) {
        const SceneTableEntry* next = ::sceneAfter(scene);
        return next ? next->name : "";
    }

    static void frame() { engine::Director::getInstance()->runFrame(kFrame); }
    static void wait(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            frame();
    }
    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    // The first finger unless another is named (a second finger is 2).
    static void down(engine::Point at, int finger = 1) {
        dispatcher()->dispatchTouchBegan(finger, at);
    }
    static void move(engine::Point at, int finger = 1) {
        dispatcher()->dispatchTouchMoved(finger, at);
    }
    static void up(engine::Point at, int finger = 1) {
        dispatcher()->dispatchTouchEnded(finger, at);
    }
    // The system takes the touch over (a gesture of its own, a dialog).
    static void cancel(engine::Point at, int finger = 1) {
        dispatcher()->dispatchTouchCancelled(finger, at);
    }
    static void tap(engine::Point at) {
        down(at);
        frame();
        up(at);
    }
    static void tap(engine::Node* node) {
        tap(node->convertToWorldSpace(
            engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    static void backKey() {
        dispatcher()->dispatchKeyPressed(engine::KeyCode::Back);
        dispatcher()->dispatchKeyReleased(engine::KeyCode::Back);
    }

    // The dialogs on the running scene.
    static std::vector<Dialog*> dialogsOnScreen() {
        std::vector<Dialog*> found;
        // Only direct children of the running scene are looked at; with no running scene the
        // result is empty.
        if (running()) {
            for (engine::Node* child : running()->getChildren())
                if (auto* dialog = dynamic_cast<Dialog*>(child))
                    found.push_back(dialog);
        }
        return found;
    }
    // The dialog's button items, left to right.
    static std::vector<engine::Node*> buttonsOf(Dialog* dialog) {
        // The order is the one in which the menu holds its children. Tests rely on it: index 0 is
        // the positive button, and index 1, if there is one, the negative.
        std::vector<engine::Node*> items;
        for (engine::Node* child : dialog->getMenu()->getChildren())
            items.push_back(child);
        return items;
    }

    int effectsStarted(const std::string& path) const {
        int count = 0;
        // Adds 1 for an exact match and 0 otherwise. The text has to equal the "action kind path"
        // form the base fixture writes, with the path as it was reported.
        for (const std::string& event : audioEvents)
            count += event == "started effect " + path;
        return count;
    }

    // Fields are matched by name, so their order matters only for the buttons, which are appended
    // as they come. Any name that starts with "button" and goes on after it counts as a button
    // text; a field called just "button" is left out.
    static DialogSeen describeDialog(const engine::ReportFields& fields) {
        DialogSeen seen;
        for (const auto& [name, value] : fields) {
            if (name == "action")
                seen.action = value.toText();
            else if (name == "code")
                seen.code = std::stoi(value.toText());
            else if (name == "content")
                seen.content = value.toText();
            else if (name.rfind("button", 0) == 0 && name != "button")
                seen.buttons.push_back(value.toText());
        }
        return seen;
    }

    // Recording begins in SetUp, so calls made during launch() are included; a test that compares
    // the whole list clears it first.
    std::vector<std::string> hostCalls;
    std::vector<DialogSeen> dialogs;

  private:
    int sink_ = 0;
};

}  // namespace game::testing
