#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/host/sdl/InputTranslator.h"
#include "engine/host/sdl/SdlHost.h"

namespace engine {
namespace {

using Kind = HostInput::Kind;

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct Expected {
    Kind kind;
    float x = 0;
    float y = 0;
    int finger = 0;
};

void expectCommands(const std::vector<SDL_Event>& events, const std::vector<Expected>& expected) {
    InputTranslator translator;
    // A high-density window: 1000x500 points drawn in 2000x1000 pixels.
    translator.setWindowSize(1000, 500, 2000, 1000);
    std::vector<HostInput> out;
    for (const SDL_Event& e : events)
        translator.translate(e, out);
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].kind, expected[i].kind) << "command " << i;
        EXPECT_FLOAT_EQ(out[i].pixels.x, expected[i].x) << "command " << i;
        EXPECT_FLOAT_EQ(out[i].pixels.y, expected[i].y) << "command " << i;
        EXPECT_EQ(out[i].finger, expected[i].finger) << "command " << i;
    }
}

TEST(InputTranslator, TheMouseIsOneFingerInPixels) {
    expectCommands(
        {mouseMotion(1, 1), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(30, 40),
         mouseButton(SDL_MOUSEBUTTONUP, 50, 60), mouseMotion(70, 80)},
        {{Kind::Down, 20, 40}, {Kind::Move, 60, 80}, {Kind::Up, 100, 120}});
}

TEST(InputTranslator, OtherButtonsAndTouchCopiesOfTheMouseAreIgnored) {
    expectCommands({mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT),
                    mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID),
                    mouseMotion(2, 2, SDL_TOUCH_MOUSEID),
                    mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID)},
                   {});
}

// Each finger keeps the lowest number free as it went down until it lifts;
// the mouse is one finger more.
TEST(InputTranslator, FingersAreScaledToTheWindowAndKeepTheirNumbers) {
    expectCommands(
        {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
         finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f),
         mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), finger(SDL_FINGERUP, 7, 1.0f, 1.0f),
         // The first's number is free again.
         finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f), mouseButton(SDL_MOUSEBUTTONUP, 6, 6),
         finger(SDL_FINGERUP, 8, 0.3f, 0.3f), finger(SDL_FINGERUP, 9, 0.0f, 0.5f)},
        {{Kind::Down, 1000, 250, 0},
         {Kind::Down, 200, 100, 1},
         {Kind::Move, 400, 200, 1},
         {Kind::Move, 1500, 500, 0},
         {Kind::Down, 10, 10, 2},
         {Kind::Up, 2000, 1000, 0},
         {Kind::Down, 0, 0, 0},
         {Kind::Up, 12, 12, 2},
         {Kind::Up, 600, 300, 1},
         {Kind::Up, 0, 500, 0}});
}

TEST(InputTranslator, TenFingersAtMostAndNoPointThatIsNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<SDL_Event> events;
    std::vector<Expected> expected;
    for (int i = 0; i <= HostInput::kMaxFingers; ++i) {
        events.push_back(finger(SDL_FINGERDOWN, 100 + i, 0.0f, 0.0f));
        if (i < HostInput::kMaxFingers)
            expected.push_back({Kind::Down, 0, 0, i});
    }
    // The eleventh finger was never down: nothing of it counts.
    events.push_back(finger(SDL_FINGERUP, 100 + HostInput::kMaxFingers, 0.5f, 0.5f));
    events.push_back(finger(SDL_FINGERMOTION, 100, nan, 0.5f));
    events.push_back(finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f));
    events.push_back(finger(SDL_FINGERUP, 100, inf, 0.5f));
    expected.push_back({Kind::Move, 1000, 500, 0});
    expected.push_back({Kind::Up, 1000, 500, 0});
    events.push_back(finger(SDL_FINGERDOWN, 200, nan, nan));
    expectCommands(events, expected);
}

// SDL has no cancel; the script player's comes as an event of our own.
TEST(InputTranslator, ACancelNamesItsFingerAndFreesIt) {
    SDL_Event cancel = finger(InputTranslator::getCancelEventType(), 1, 0.5f, 0.5f);
    expectCommands(
        {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), cancel,
         cancel, finger(SDL_FINGERUP, 7, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f)},
        {{Kind::Down, 10, 10, 0},
         {Kind::Down, 200, 100, 1},
         {Kind::Cancel, 1000, 500, 1},
         {Kind::Down, 400, 200, 1}});
}

TEST(InputTranslator, BackKeysOnRelease) {
    expectCommands({key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
                    key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE), key(SDL_KEYUP, SDL_SCANCODE_AC_BACK),
                    key(SDL_KEYUP, SDL_SCANCODE_A)},
                   {{Kind::KeyBack}, {Kind::KeyBack}, {Kind::KeyBack}});
}

SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(InputTranslator, WindowLifeAndQuit) {
    expectCommands({window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_LOST),
                    window(SDL_WINDOWEVENT_RESTORED), app(SDL_QUIT)},
                   {{Kind::Background}, {Kind::Foreground}, {Kind::Quit}});
}

// The game counts its pauses: a trip said three times over and counted
// three times would leave two pauses no resume ever matches.
TEST(InputTranslator, EachTripToTheBackgroundIsOneHoweverTheDeviceSaysIt) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"as Android's SDL says it",
         {window(SDL_WINDOWEVENT_MINIMIZED), app(SDL_APP_WILLENTERBACKGROUND),
          app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_WILLENTERFOREGROUND),
          app(SDL_APP_DIDENTERFOREGROUND), window(SDL_WINDOWEVENT_RESTORED)},
         {{Kind::Background}, {Kind::Foreground}}},
        {"the system's words alone",
         {app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_WILLENTERFOREGROUND),
          app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND)},
         {{Kind::Background}, {Kind::Foreground}, {Kind::Background}, {Kind::Foreground}}},
        {"a window un-maximised is no return",
         {window(SDL_WINDOWEVENT_MAXIMIZED), window(SDL_WINDOWEVENT_RESTORED),
          app(SDL_APP_DIDENTERFOREGROUND)},
         {}},
        {"two minimises, one trip",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_RESTORED)},
         {{Kind::Background}, {Kind::Foreground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectCommands(c.events, c.expected);
    }
}

TEST(InputTranslator, ASizeChangeLowMemoryAndTheEnd) {
    SDL_Event size = window(SDL_WINDOWEVENT_SIZE_CHANGED);
    size.window.data1 = 800;
    size.window.data2 = 1280;
    InputTranslator translator;
    std::vector<HostInput> out;
    for (const SDL_Event& e :
         {size, window(SDL_WINDOWEVENT_RESIZED), app(SDL_APP_LOWMEMORY), app(SDL_APP_TERMINATING)})
        translator.translate(e, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::Resize);
    EXPECT_EQ(out[0].width, 800);
    EXPECT_EQ(out[0].height, 1280);
    EXPECT_EQ(out[1].kind, Kind::LowMemory);
    EXPECT_EQ(out[2].kind, Kind::Terminate);
}

// A script played in a window puts its input into the window's own queue; it
// must come back out of the window's translation as the very same input.
TEST(WindowQueue, AnInputPutIntoItComesBackAsItself) {
    // SDL's in-memory window: a real window's queue, with no graphics
    // library behind it whose allocations the leak checker would report.
    testing::ScopedEnv video("SDL_VIDEODRIVER", std::string("dummy"));
    SdlHost host;
    HostSettings settings;
    settings.width = 640;
    settings.height = 400;
    ASSERT_TRUE(host.init(settings));
    // Mouse events carry whole points: 50.4 comes back as 50.
    std::vector<HostInput> given, expected;
    for (Kind kind : {Kind::Down, Kind::Move, Kind::Up, Kind::KeyBack, Kind::Background,
                      Kind::Foreground, Kind::Resize, Kind::LowMemory, Kind::Terminate}) {
        HostInput input{kind, Point()};
        HostInput out = input;
        if (input.isTouch()) {
            float x = 100.0f + static_cast<float>(given.size());
            input.pixels = Point(x, 50.4f);
            out.pixels = Point(x, 50.0f);
        }
        if (kind == Kind::Resize) {
            input.width = out.width = 300;
            input.height = out.height = 500;
        }
        given.push_back(input);
        // Android's SDL asks the loop to quit before it says the system ends the app.
        if (kind == Kind::Terminate)
            expected.push_back(HostInput{Kind::Quit, Point()});
        expected.push_back(out);
    }
    // A second finger, through the touch screen's events at their fractions of
    // the window, and cancels, through our own, whichever finger they take.
    for (HostInput input :
         {HostInput{Kind::Down, Point(320, 100), 0}, HostInput{Kind::Down, Point(64, 40), 1},
          HostInput{Kind::Move, Point(128, 80), 1}, HostInput{Kind::Cancel, Point(160, 200), 1},
          HostInput{Kind::Cancel, Point(32, 20), 0}}) {
        given.push_back(input);
        expected.push_back(input);
    }
    for (const HostInput& input : given)
        host.pushInput(input);
    // A trip to the background ends a look at the queue (Android's SDL
    // holds the next one until the app is back): the game hears of it first.
    std::vector<HostInput> back;
    host.pollEvents(back);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back().kind, Kind::Background);
    for (size_t looks = 0; looks < 4; ++looks)
        host.pollEvents(back);
    EXPECT_EQ(back, expected);
}

// What a frame costs rests on the renderer the window got, so the window's
// log says which, once; the runner's is always the software one.
TEST(SdlHost, TheWindowLogsTheRendererItGotOnce) {
    testing::ScopedEnv video("SDL_VIDEODRIVER", std::string("dummy"));
    for (bool offscreen : {false, true}) {
        SCOPED_TRACE(offscreen ? "offscreen" : "window");
        testing::LogCapture log;
        {
            SdlHost host;
            HostSettings settings;
            settings.width = 320;
            settings.height = 200;
            settings.offscreen = offscreen;
            ASSERT_TRUE(host.init(settings));
            host.shutdown();
        }
        EXPECT_EQ(log.count("host: drawing with the "), offscreen ? 0 : 1);
    }
}

}  // namespace
}  // namespace engine
