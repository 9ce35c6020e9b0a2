#include "engine/host/sdl/DeviceMain.h"

#include <SDL.h>

#include <random>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Report.h"
#include "engine/host/sdl/DeviceFacts.h"
#include "engine/host/sdl/HostPackage.h"
#include "engine/host/sdl/WindowLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

struct PendingRun {
    RunOptions options;
    RunSession* session = nullptr;
};
std::optional<PendingRun> pending;

RunOptions deviceOptions() {
    RunOptions options;
#ifdef __ANDROID__
    options.host.width = 0;
    options.host.height = 0;
#endif
    return options;
}

}  // namespace

int runOnHost(const RunOptions& options, RunSession* session) {
    // Read as SDL starts. The back key asks the game's start-over and quit
    // questions; SDL would hand it to the system, which closes the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Landscape as the app's manifest says: SDL would otherwise ask the
    // activity for the orientation of the window's shape, or any of them for
    // a resizable window.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // The loops end on SIGTERM and SIGINT themselves (a desktop); on a
    // device the Java VM owns the process's signals. SDL's own handlers
    // would turn them into a quit nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    // The game's time steps by the frame interval, in the window too; the
    // window's loop paces it by the real clock, so a recorded game replays
    // offscreen frame for frame.
    Clock& clock = Clock::getInstance();
    clock.useSimulatedTime(options.clockStart.value_or(clock.getTimeOfDayMicros()));
    const RunStart start{clock.getTimeOfDayMicros(),
                         options.seed.value_or(static_cast<int64_t>(std::random_device()() >> 1))};
    if (session && !session->begin(start))
        return 1;

    // The package named, else the device's own: the APK's assets on Android,
    // a folder beside the program on the desktop (none: an empty root).
    FileUtils* files = FileUtils::getInstance();
    const std::string package = options.package.empty() ? getDevicePackage() : options.package;
#ifdef __ANDROID__
    constexpr bool kAppAssets = true;  // what an empty path opens
#else
    constexpr bool kAppAssets = false;
#endif
    std::string packageError;
    if (package.empty() && !kAppAssets) {
        files->setResourceRoot("");
    } else if (!useHostPackage(package, packageError)) {
        log("host: cannot open the package %s: %s", package.c_str(), packageError.c_str());
        return session ? session->end(1) : 1;
    }
    const std::string writable =
        options.writable.empty() ? getDeviceWritablePath() : options.writable;
    if (!writable.empty()) {
        files->createDirectory(writable);
        files->setWritablePath(writable);
    }
    if (!options.language.empty())
        Application::setLanguageOverride(options.language);
    Random::getInstance().setRunSeed(static_cast<uint64_t>(start.seed));
    if (options.textureBudget)
        TextureCache::getInstance().setMemoryBudget(*options.textureBudget);
    report("start", {{"width", options.host.width},
                     {"height", options.host.height},
                     {"headless", options.host.offscreen},
                     {"package", files->getResourceRoot()},
                     {"seed", start.seed}});

    SdlHost host;
    int code = 1;
    if (host.init(options.host)) {
        // Asked of SDL once it runs: Android's answer comes through Java.
        usePreferredLanguages();
        if (host.launch())
            code = session ? session->play(host) : WindowLoop(host, nullptr).run();
    }
    // A session's trace sees the shut-down's log lines too.
    host.shutdown();
    return session ? session->end(code) : code;
}

void setDeviceRun(RunOptions options, RunSession* session) {
    pending = PendingRun{std::move(options), session};
}

}  // namespace engine

// Exported from libbrasslo.so (game/jni/exports.map), where SDL's activity
// looks it up by name.
extern "C" __attribute__((visibility("default"))) int SDL_main(int /*argc*/, char* /*argv*/[]) {
    std::optional<engine::PendingRun> run;
    run.swap(engine::pending);
    return run ? engine::runOnHost(run->options, run->session)
               : engine::runOnHost(engine::deviceOptions(), nullptr);
}
