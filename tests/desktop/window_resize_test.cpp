// A real window whose size changes under the game, as a split screen, a
// foldable or a window manager does it: the victory scene at 1280x800, made
// 800x1280, then 2400x1080. A screenshot taken before the host has heard of
// the change reads what the renderer has now; the game is drawn whole in the
// new shape, with bars; the camera (found where it is drawn) takes its photo;
// and the game plays on to the home scene. Run in SDL's in-memory window
// (the sanitizer build too) and, with BRASSLO_TEST_RENDER_DRIVER set, in an X
// window under Xvfb on that renderer: OpenGL ES 2, the phones', and OpenGL,
// the one SDL picks for a desktop window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../engine/PictureFile.h"
#include "../engine/ReportCapture.h"
#include "../engine/TempDir.h"
#include "desktop/StartRequest.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/host/player/ScriptPoints.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/platform/FileUtils.h"

namespace {

using namespace engine;
using Kind = HostInput::Kind;

// The share of the rectangle's pixels brighter than near black.
double lit(const engine::testing::PictureFile& shot, int x0, int y0, int x1, int y1) {
    long bright = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            bright += shot.level(x, y) > 12;
    return all ? static_cast<double>(bright) / static_cast<double>(all) : 0.0;
}

// The game fills (left, top, width, height) of the shot, and is black beside it.
void expectFitted(const engine::testing::PictureFile& shot, int left, int top, int width,
                  int height) {
    const int right = left + width, bottom = top + height;
    // A few pixels of margin for the edge's rounding and filtering.
    EXPECT_EQ(lit(shot, 0, 0, shot.width, std::max(0, top - 5)), 0.0) << "the bar above";
    EXPECT_EQ(lit(shot, 0, std::min(shot.height, bottom + 5), shot.width, shot.height), 0.0)
        << "the bar below";
    EXPECT_EQ(lit(shot, 0, 0, std::max(0, left - 5), shot.height), 0.0) << "the bar left";
    EXPECT_EQ(lit(shot, std::min(shot.width, right + 5), 0, shot.width, shot.height), 0.0)
        << "the bar right";
    EXPECT_GT(lit(shot, left + 5, top + 5, right - 5, bottom - 5), 0.9) << "the game";
}

class WindowResizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* driver = std::getenv("BRASSLO_TEST_RENDER_DRIVER");
        Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
        FileUtils::getInstance()->setResourceRoot(BRASSLO_PACKAGE_DIR);
        FileUtils::getInstance()->setWritablePath(writable_.path());
        std::string error;
        ASSERT_TRUE(
            brasslo::acceptStartRequest({"VictoryScene", std::array<int, 3>{7, 2, 1}}, error))
            << error;
        HostSettings settings;
        settings.width = 1280;
        settings.height = 800;
        ASSERT_TRUE(host_.init(settings));
        if (driver && *driver) {
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(host_.getSdlRenderer(), &info), 0);
            ASSERT_STREQ(info.name, driver) << "SDL chose another renderer";
        }
        ASSERT_TRUE(host_.launch());
        frames(30);
    }
    void TearDown() override { host_.shutdown(); }

    // The window's own input handed on, as the window's loop does.
    void takeInput() {
        std::vector<HostInput> inputs;
        host_.pollEvents(inputs);
        for (const HostInput& input : inputs)
            host_.deliver(input);
    }
    // Frames nobody looks at are not drawn (the screenshots draw): under
    // emulation a GL frame takes half a second.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            takeInput();
            host_.runFrame(false);
        }
    }

    engine::testing::PictureFile screenshot(const std::string& name) {
        const std::string path = shots_ / (name + ".png");
        Size saved;
        EXPECT_TRUE(host_.saveScreenshot(path, &saved));
        engine::testing::PictureFile shot = engine::testing::readPictureFile(path);
        EXPECT_EQ(saved.width, static_cast<float>(shot.width));
        EXPECT_EQ(saved.height, static_cast<float>(shot.height));
        return shot;
    }

    // A tap on the named node where it is drawn now.
    void tap(const std::string& name) {
        std::string error;
        std::optional<Point> at = resolveScriptPoint(ScriptPoint::named(name), error);
        ASSERT_TRUE(at.has_value()) << name << ": " << error;
        host_.deliver(HostInput{Kind::Down, *at});
        frames(1);
        host_.deliver(HostInput{Kind::Up, *at});
    }

    void resize(int width, int height) {
        SDL_SetWindowSize(SDL_RenderGetWindow(host_.getSdlRenderer()), width, height);
    }

    engine::testing::TempDir writable_;
    engine::testing::TempDir pictures_;
    engine::testing::TempDir shots_;
    engine::testing::ScopedEnv album_{"BRASSLO_PICTURES_DIR", pictures_.path()};
    SdlHost host_;
};

TEST_F(WindowResizeTest, TheGameIsWholeInEachNewShapeAndPlaysOn) {
    engine::testing::ReportCapture reports({"resized", "dialog", "scene"});

    // Portrait. Read before the host has taken the window's event.
    resize(800, 1280);
    const engine::testing::PictureFile early = screenshot("portrait_early");
    ASSERT_EQ(early.width, 800);
    ASSERT_EQ(early.height, 1280);
    // Taken, it is drawn at once: no frame need run for the next read-back.
    takeInput();
    ASSERT_EQ(host_.getPixelWidth(), 800);
    // 1280x800 shown at 800x500: bars of 390 rows above and below.
    expectFitted(screenshot("portrait"), 0, 390, 800, 500);

    // The camera, pressed where it shows, takes the photo at this size.
    tap("cameraButton");
    frames(30);
    EXPECT_GT(lit(screenshot("photo_saved"), 0, 395, 800, 885), 0.5);
    tap("positiveButton");
    frames(30);

    // Wide: 1280x800 shown at 1728x1080, from x = 336; bars beside.
    resize(2400, 1080);
    takeInput();
    expectFitted(screenshot("wide"), 336, 0, 1728, 1080);

    // And on: home, the question, yes, the home scene.
    tap("homeButton");
    frames(10);
    tap("positiveButton");
    frames(60);

    std::vector<std::string> seen;
    for (const engine::testing::Reported& r : reports.reports()) {
        if (r.event == "resized")
            seen.push_back("resized " + r.get("width") + "x" + r.get("height"));
        else if (r.event == "dialog")
            seen.push_back(r.get("action") + " " + r.get("code"));
        else if (r.get("name") == "HomeScene")
            seen.push_back("home");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"resized 800x1280", "opened 104", "answered 104",
                                              "resized 2400x1080", "opened 101", "answered 101",
                                              "home"}));
    // The photo is whole: the album's copy is there, a JPEG of the visible area.
    std::vector<std::filesystem::path> album;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pictures_.path()))
        if (entry.path().extension() == ".jpg")
            album.push_back(entry.path());
    ASSERT_EQ(album.size(), 1u);
    SDL_Surface* photo = sdl::loadSurface(album[0].string());
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->w, 1228);
    EXPECT_EQ(photo->h, 768);
    SDL_FreeSurface(photo);
}

}  // namespace
