// What a device does to the app, as the host takes it: the window changes
// size (the game fits into it whole, with bars, touches and read-backs
// following), the system runs short of memory (what can be made again is
// freed, and said), the system ends the app (the store is saved, nothing is
// taken after it); and the device's facts the host asks SDL for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "ReportCapture.h"
#include "TempDir.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/host/sdl/DeviceFacts.h"
#include "engine/host/sdl/DeviceMain.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using Kind = HostInput::Kind;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kRed{220, 0, 0, 255};

// A game laid out for a 640 x 400 window: a red design area, and beneath it
// a green background made to cover a window of the launch's shape and more
// (as the game's backgrounds are), which a window of another shape would
// show in its bars. It notes where touches land, in design units.
class FittingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->getRenderView()->setDesignResolutionSize(640, 400, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        LayerColor* background = LayerColor::create(kGreen, 1000, 800);
        background->setPosition(-180, -200);
        scene->addChild(background);
        scene->addChild(LayerColor::create(kRed, 640, 400));
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* touch, Event*) {
            touched.push_back(touch->getLocation());
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::vector<Point> touched;
};

class DeviceEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
        FileUtils::getInstance()->setWritablePath(writable_.path());
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        host_.shutdown();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // The game launched on an offscreen surface, or in SDL's in-memory window.
    void launch(bool window) {
        HostSettings settings;
        settings.width = 640;
        settings.height = 400;
        settings.offscreen = !window;
        ASSERT_TRUE(host_.init(settings));
        ASSERT_TRUE(host_.launch());
        host_.runFrame(false);
    }

    // The frame as a screenshot saves it, with the size it was read at.
    struct Shot : testing::PictureFile {
        Color4B at(int x, int y) const {
            uint32_t argb = PictureFile::at(x, y);
            return Color4B{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
        }
    };
    Shot screenshot() {
        Size saved;
        const std::string path = writable_ / "shot.png";
        EXPECT_TRUE(host_.saveScreenshot(path, &saved));
        Shot shot;
        static_cast<testing::PictureFile&>(shot) = testing::readPictureFile(path);
        EXPECT_EQ(saved.width, static_cast<float>(shot.width));
        EXPECT_EQ(saved.height, static_cast<float>(shot.height));
        return shot;
    }

    static bool same(const Color4B& a, const Color4B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    testing::TempDir writable_;
    FittingApp app_;
    SdlHost host_;
};

TEST_F(DeviceEventsTest, AResizedWindowShowsTheGameWholeWithBarsAndTouchesLandWhereDrawn) {
    testing::ScopedEnv video("SDL_VIDEODRIVER", std::string("dummy"));
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "offscreen");
        launch(window);
        testing::ReportCapture resized({"resized"});
        struct Case {
            int width, height;
            // Where the design area lands, in the new window's pixels.
            int left, top, right, bottom;
        };
        const Case cases[] = {
            {400, 640, 0, 195, 400, 445},   // portrait: bars above and below
            {1280, 400, 320, 0, 960, 400},  // wide: bars beside
            {640, 400, 0, 0, 640, 400},     // back: none
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            HostInput resize{Kind::Resize, Point()};
            resize.width = c.width;
            resize.height = c.height;
            host_.deliver(resize);
            EXPECT_EQ(host_.getPixelWidth(), c.width);
            EXPECT_EQ(host_.getPixelHeight(), c.height);
            const Shot shot = screenshot();
            ASSERT_EQ(shot.width, c.width);
            ASSERT_EQ(shot.height, c.height);
            // The design area whole, red to its corners; black bars, with no
            // background showing in them.
            EXPECT_TRUE(same(shot.at(c.left + 1, c.top + 1), kRed));
            EXPECT_TRUE(same(shot.at(c.right - 2, c.bottom - 2), kRed));
            if (c.top > 0) {
                EXPECT_TRUE(same(shot.at(c.width / 2, c.top - 2), kBlack));
                EXPECT_TRUE(same(shot.at(c.width / 2, c.bottom + 1), kBlack));
            }
            if (c.left > 0) {
                EXPECT_TRUE(same(shot.at(c.left - 2, c.height / 2), kBlack));
                EXPECT_TRUE(same(shot.at(c.right + 1, c.height / 2), kBlack));
            }
            // A finger on the design area's lower-left quarter point lands there.
            app_.touched.clear();
            const float scale = static_cast<float>(c.right - c.left) / 640.0f;
            const Point pixel(static_cast<float>(c.left) + 160.0f * scale,
                              static_cast<float>(c.bottom) - 100.0f * scale);
            host_.deliver(HostInput{Kind::Down, pixel});
            host_.deliver(HostInput{Kind::Up, pixel});
            ASSERT_EQ(app_.touched.size(), 1u);
            EXPECT_NEAR(app_.touched[0].x, 160.0f, 0.01f);
            EXPECT_NEAR(app_.touched[0].y, 100.0f, 0.01f);
        }
        EXPECT_EQ(resized.lines(), (std::vector<std::string>{"400 640", "1280 400", "640 400"}));
        host_.shutdown();
    }
}

// The window's size changed under the host (its event not yet taken): the
// screenshot reads what the renderer draws now, never the old size's worth.
TEST_F(DeviceEventsTest, AScreenshotReadsTheSizeTheRendererHasNow) {
    testing::ScopedEnv video("SDL_VIDEODRIVER", std::string("dummy"));
    launch(true);
    SDL_SetWindowSize(SDL_RenderGetWindow(host_.getSdlRenderer()), 900, 1200);
    const Shot early = screenshot();
    EXPECT_EQ(early.width, 900);
    EXPECT_EQ(early.height, 1200);
    // Drawn whole all the same: the old frame fitted into the new one.
    EXPECT_TRUE(same(early.at(450, 600), kRed));
    EXPECT_TRUE(same(early.at(450, 100), kBlack));

    std::vector<HostInput> inputs;
    host_.pollEvents(inputs);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].kind, Kind::Resize);
    EXPECT_EQ(inputs[0].width, 900);
    EXPECT_EQ(inputs[0].height, 1200);
    host_.deliver(inputs[0]);
    EXPECT_EQ(Director::getInstance()->getRenderView()->getWindowSize().width, 900.0f);
}

// Writes a solid picture of w x h pixels; its path.
std::string writePicture(const testing::TempDir& dir, const std::string& name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 30, 60, 90, 255));
    const std::string path = dir / name;
    EXPECT_TRUE(sdl::saveSurface(surface, path));
    SDL_FreeSurface(surface);
    return path;
}

TEST_F(DeviceEventsTest, LowMemoryFreesWhatCanBeMadeAgainAndSaysHowMuch) {
    launch(false);
    testing::TempDir pictures;
    Texture* shown =
        TextureCache::getInstance().getTextureForFile(writePicture(pictures, "shown.png", 64, 32));
    TextureCache::getInstance().getTextureForFile(writePicture(pictures, "left.png", 50, 40));
    ASSERT_NE(shown, nullptr);
    // Shown at half size: the software renderer keeps a scaled copy of it.
    Sprite* sprite = Sprite::createWithTexture(shown);
    sprite->setScale(0.5f);
    sprite->setPosition(320, 200);
    Director::getInstance()->getRunningScene()->addChild(sprite);
    for (int i = 0; i < 4; ++i)
        host_.runFrame(true);
    Renderer* renderer = Director::getInstance()->getRenderer();
    const size_t copies = renderer->getDerivedBytes();
    ASSERT_GT(copies, 0u);
    ASSERT_EQ(TextureCache::getInstance().getTextureCount(), 2u);

    testing::ReportCapture trimmed({"trimmed"});
    host_.deliver(HostInput{Kind::LowMemory, Point()});
    // The picture no scene holds goes, the one shown stays; the copies go.
    const size_t left = 50 * 40 * 4;
    EXPECT_EQ(trimmed.lines(),
              std::vector<std::string>{std::to_string(left + copies) + " 1 " +
                                       std::to_string(left) + " " + std::to_string(copies)});
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u);
    EXPECT_NE(TextureCache::getInstance().getTextureIfLoaded(pictures / "shown.png"), nullptr);
    EXPECT_EQ(renderer->getDerivedBytes(), 0u);
    // The game draws on: the shown picture is still there.
    host_.runFrame(true);
    const Shot shot = screenshot();
    EXPECT_TRUE(same(shot.at(320, 200), Color4B{30, 60, 90, 255}));
}

TEST_F(DeviceEventsTest, TheSystemEndingTheAppSavesTheStoreAndTakesNothingAfter) {
    launch(false);
    UserDefault::getInstance()->setBoolForKey("sound", false);
    testing::ReportCapture terminated({"terminated"});
    host_.deliver(HostInput{Kind::Terminate, Point()});
    EXPECT_TRUE(host_.isTerminated());
    EXPECT_EQ(terminated.lines(), std::vector<std::string>{"true"});
    host_.deliver(HostInput{Kind::Down, Point(320, 200)});
    host_.deliver(HostInput{Kind::Up, Point(320, 200)});
    EXPECT_TRUE(app_.touched.empty());
    UserDefault::destroyInstance();
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("sound", true));
}

TEST(DeviceFacts, ThePreferredLanguagesAreSdlsWithoutTheirRegions) {
    struct Case {
        const char* what;
        std::optional<std::string> hint, lang, language;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the device's list", "fr_CA,de,pt_BR", {}, {}, {"fr", "de", "pt"}},
        {"an empty list is none", "", "de_DE.UTF-8", {}, {}},
        {"Linux: LANG, then LANGUAGE", {}, "es_ES.UTF-8", "it:fr", {"es", "it", "fr"}},
        {"the C locale names none", {}, "C.UTF-8", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScopedEnv lang("LANG", c.lang);
        testing::ScopedEnv language("LANGUAGE", c.language);
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.hint ? c.hint->c_str() : nullptr);
        EXPECT_EQ(getDevicePreferredLanguages(), c.expected);
    }
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
}

// The system's languages changed while the game runs (Android sends it when
// its owner picks another): the scenes built from then on use the new list.
TEST_F(DeviceEventsTest, TheLanguagesAreAskedAgainWhenTheSystemChangesThem) {
    testing::ScopedEnv video("SDL_VIDEODRIVER", std::string("dummy"));
    launch(true);
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "de_DE,fr");
    SDL_Event changed{};
    changed.type = SDL_LOCALECHANGED;
    SDL_PushEvent(&changed);
    std::vector<HostInput> inputs;
    host_.pollEvents(inputs);
    EXPECT_EQ(Application::getPreferredLanguages(), (std::vector<std::string>{"de", "fr"}));
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
    Application::clearPreferredLanguages();
}

// Players' settings have always been kept in the per-user data folder: the
// device's folder is that same one wherever there is one.
TEST(DeviceFacts, TheWritableFolderIsWhereTheSettingsAlwaysWere) {
    testing::TempDir home;
    struct Case {
        const char* what;
        std::optional<std::string> dataHome, home;
        std::string expected;  // empty: left to FileUtils
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", home / "data", home / "nobody", home / "data/brasslo/"},
        {"no XDG_DATA_HOME: the home's", {}, home.path(), home / ".local/share/brasslo/"},
        {"a relative XDG_DATA_HOME is ignored", "rel", home.path(), ""},
        {"an empty one too", "", home.path(), ""},
        {"no home at all", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        testing::ScopedEnv user("HOME", c.home);
        const std::string device = getDeviceWritablePath();
        EXPECT_EQ(device, c.expected);
        if (!device.empty()) {
            // The folder FileUtils has always taken by itself.
            FileUtils::destroyInstance();
            EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), device);
        }
    }
    FileUtils::destroyInstance();
}

// The desktop hands its options to the next SDL_main, which runs them once.
class NoteRun : public RunSession {
  public:
    bool begin(const RunStart& start) override {
        seed = start.seed;
        return true;
    }
    int play(SdlHost& host) override {
        width = host.getPixelWidth();
        height = host.getPixelHeight();
        writable = FileUtils::getInstance()->getWritablePath();
        // Set before SDL started: the back key is the game's, landscape.
        trapsBack = SDL_GetHintBoolean(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, SDL_FALSE);
        const char* orientations = SDL_GetHint(SDL_HINT_ORIENTATIONS);
        landscape = orientations && std::string(orientations) == "LandscapeLeft LandscapeRight";
        return 3;
    }
    int end(int code) override { return code + 4; }
    int64_t seed = -1;
    int width = 0, height = 0;
    std::string writable;
    bool trapsBack = false, landscape = false;
};

TEST(DeviceMain, SdlMainRunsTheOptionsItWasHanded) {
    testing::ScopedEnv video("SDL_VIDEODRIVER", std::string("dummy"));
    testing::TempDir writable;
    FittingApp app;
    RunOptions options;
    options.host.width = 320;
    options.host.height = 240;
    options.writable = writable.path();
    options.seed = 11;
    NoteRun run;
    setDeviceRun(options, &run);
    testing::ReportCapture start({"start"});
    char name[] = "brasslo";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(SDL_main(1, argv), 7);
    EXPECT_EQ(run.seed, 11);
    EXPECT_EQ(run.width, 320);
    EXPECT_EQ(run.height, 240);
    EXPECT_EQ(run.writable, writable / "");
    EXPECT_TRUE(run.trapsBack);
    EXPECT_TRUE(run.landscape);
    ASSERT_EQ(start.reports().size(), 1u);
    const testing::Reported& started = start.reports()[0];
    EXPECT_EQ(started.get("width") + "x" + started.get("height"), "320x240");
    EXPECT_EQ(started.get("headless"), "false");
    EXPECT_EQ(started.get("seed"), "11");
    FileUtils::destroyInstance();
}

}  // namespace
}  // namespace engine
