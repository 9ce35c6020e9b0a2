// The desktop program: the game (or the engine demo) in a window, or played
// offscreen from a script in simulated time with --headless.
#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "desktop/Bots.h"
#include "desktop/CommandLine.h"
#include "desktop/StartRequest.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/host/player/ScriptRunner.h"
#include "engine/host/sdl/HostPackage.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/host/sdl/WindowLoop.h"
#include "engine/host/session/Script.h"
#include "engine/host/session/ScriptRecorder.h"
#include "engine/host/session/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// Pictures' pixels are large blocks that come and go with the scenes, freed
// on one thread after they were made on another. glibc's allocator raises
// the size it maps separately after the first such block is freed, and then
// keeps freed pixels in its heaps, per thread, where the process holds on to
// them: one game's pictures would stay resident through the next. A fixed
// threshold gives every block of a megabyte or more back when it is freed.
void returnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// --package, else "package" beside the program, else the build's package.
std::string findPackage(const std::string& given) {
    if (!given.empty())
        return given;
    if (char* base = SDL_GetBasePath()) {
        std::string beside = std::string(base) + "package";
        SDL_free(base);
        if (isDirectory(beside))
            return beside;
    }
#ifdef BRASSLO_PACKAGE_DIR
    if (isDirectory(BRASSLO_PACKAGE_DIR))
        return BRASSLO_PACKAGE_DIR;
#endif
    engine::log("host: no asset package found; pass --package DIR");
    return "";
}

// A fresh folder per run, so runs repeat; removed when the run is over.
class TempWritable {
  public:
    std::string create() {
        std::string pattern = (fs::temp_directory_path() / "brasslo-run-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return "";
        path_ = pattern;
        return path_;
    }
    ~TempWritable() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

// Far above any session a player records (an hour of moves is a few MiB).
constexpr uint64_t kMaxScriptBytes = engine::FileUtils::kMaxReadBytes;

std::optional<std::vector<engine::ScriptCommand>> loadScript(const std::string& path) {
    if (path.empty())
        return std::vector<engine::ScriptCommand>();
    // A script that cannot be read whole is no script: played as an empty
    // one, a bad path in a CI job would pass.
    std::string text;
    engine::FileUtils::ReadError error;
    if (!engine::FileUtils::readRegularFile(path, kMaxScriptBytes, text, error)) {
        std::fprintf(stderr, "brasslo: cannot read the script %s: %s\n", path.c_str(),
                     error.reason.c_str());
        return std::nullopt;
    }
    engine::ScriptParseResult parsed = engine::parseScript(text, path);
    if (!parsed.ok()) {
        std::fprintf(stderr, "brasslo: %s\n", parsed.error.c_str());
        return std::nullopt;
    }
    // A bot the program lacks is a bad line too, found before anything runs.
    for (const engine::ScriptCommand& command : parsed.commands) {
        if (command.kind == engine::ScriptCommand::Kind::Bot && !brasslo::createBot(command.name)) {
            std::fprintf(stderr, "brasslo: %s:%d: no bot named '%s': %s\n", path.c_str(),
                         command.line, command.name.c_str(),
                         engine::formatScriptCommand(command).c_str());
            return std::nullopt;
        }
    }
    return parsed.commands;
}

// What a replay of a window game needs besides its script: the window's
// size, the run seed, and where the game started.
std::string replayOptions(const brasslo::CommandLine& options, int64_t seed) {
    std::string line = "--seed " + std::to_string(seed);
    if (!options.start.scene.empty())
        line += " --start-scene " + options.start.scene;
    if (options.start.gameData) {
        const std::array<int, 3>& data = *options.start.gameData;
        line += " --game-data " + std::to_string(data[0]) + "," + std::to_string(data[1]) + "," +
                std::to_string(data[2]);
    }
    return line;
}

int play(const brasslo::CommandLine& options) {
    using namespace engine;

    // The whole script is checked before anything starts.
    std::optional<std::vector<ScriptCommand>> script = loadScript(options.script);
    if (!script)
        return 1;

    // The game's time steps by the frame interval in the window too, starting
    // from the time of day; the window's loop paces it by the real clock, so
    // a recorded game replays headless frame for frame.
    Clock& clock = Clock::getInstance();
    clock.useSimulatedTime(options.headless ? Clock::kDefaultSimulatedStart
                                            : clock.getTimeOfDayMicros());
    const int64_t startMicros = clock.getTimeOfDayMicros();

    // Subscribed before anything starts, so it sees every report of the run.
    Trace trace;
    if (!options.trace.empty()) {
        if (!trace.openFile(options.trace))
            return 1;
        trace.setTimeSource([startMicros] {
            return static_cast<double>(Clock::getInstance().getTimeOfDayMicros() - startMicros) /
                   1e6;
        });
        trace.subscribe();
        // The trace's memory events carry the anonymous memory's peak, which
        // the system does not keep: the frames sample it.
        Director::getInstance()->setSamplingMemory(true);
    }

    // A package named on the command line must be there and be one: a typo
    // would otherwise play a game without pictures or sounds.
    FileUtils* files = FileUtils::getInstance();
    const std::string package = findPackage(options.package);
    std::string packageError;
    if (package.empty()) {
        files->setResourceRoot("");
    } else if (!useHostPackage(package, packageError)) {
        std::fprintf(stderr, "brasslo: cannot open the package %s: %s\n", package.c_str(),
                     packageError.c_str());
        return 1;
    }
    TempWritable temp;
    std::string writable = options.writable;
    if (writable.empty() && options.headless) {
        writable = temp.create();
        if (writable.empty()) {
            log("host: cannot create a temporary writable folder");
            return 1;
        }
    }
    if (!writable.empty()) {
        files->createDirectory(writable);
        files->setWritablePath(writable);
    }
    if (!options.lang.empty())
        Application::setLanguageOverride(options.lang);

    // Headless runs repeat by default; each window game is a new one, and its
    // seed in the trace lets it be played again.
    const int64_t seed = options.seed       ? *options.seed
                         : options.headless ? 0
                                            : static_cast<int64_t>(std::random_device()() >> 1);
    Random::getInstance().setRunSeed(static_cast<uint64_t>(seed));
    if (options.textureBudgetMiB)
        TextureCache::getInstance().setMemoryBudget(static_cast<size_t>(*options.textureBudgetMiB)
                                                    << 20);

    report("start", {{"width", options.width},
                     {"height", options.height},
                     {"headless", options.headless},
                     {"package", files->getResourceRoot()},
                     {"seed", seed}});

    ScriptRecorder recorder;
    if (!options.record.empty()) {
        if (!recorder.openFile(options.record))
            return 1;
        recorder.writeHeader(options.width, options.height, replayOptions(options, seed));
    }

    HostSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.offscreen = options.headless;
    settings.drawsFrames = !options.headless || options.drawEveryFrame;
    settings.drawInWindow = options.inWindow;
    // The loops end the run on SIGTERM and SIGINT themselves; SDL's own
    // handlers would turn them into a quit event the runner never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installStopSignals();
    SdlHost host;
    if (!host.init(settings))
        return 1;
    if (!host.launch())
        return 1;

    int code = 0;
    RunnerSettings runner;
    runner.screenshotDir = options.screenshotDir.empty() ? "." : options.screenshotDir;
    runner.drawEveryFrame = options.drawEveryFrame;
    runner.scriptName = options.script;
    runner.startMicros = startMicros;
    runner.bots = brasslo::createBot;
    if (options.headless) {
        code = ScriptRunner(host, runner).run(*script);
    } else {
        WindowLoop window(host, recorder.isOpen() ? &recorder : nullptr);
        if (options.script.empty()) {
            code = window.run();
        } else {
            // The script plays in the window, its input through the window's own events.
            runner.window = &window;
            code = ScriptRunner(host, runner).run(*script);
            if (recorder.isOpen())
                recorder.finish();
        }
    }
    // The trace sees the shut-down's log lines too.
    host.shutdown();
    // A trace or a recording with holes (a full disk) is not a record of the run.
    auto failIfBroken = [&code](bool failed, const char* what, const std::string& path) {
        if (!failed)
            return;
        std::fprintf(stderr, "brasslo: the %s %s could not be written whole\n", what, path.c_str());
        if (code == 0)
            code = 1;
    };
    failIfBroken(trace.hasFailed(), "trace", options.trace);
    failIfBroken(recorder.hasFailed(), "recording", options.record);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();
    // A write past the file-size limit or into a pipe whose reader has gone
    // fails with an error the writer handles (the photo says it was not
    // saved, the trace that it is not whole); by default either signal would
    // kill the game mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    brasslo::CommandLine options;
    std::string error;
    if (!brasslo::parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "brasslo: %s\n%s", error.c_str(), brasslo::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(brasslo::usageText(), stdout);
        return 0;
    }
    if (options.printSceneChain) {
        std::fputs(brasslo::sceneChainText().c_str(), stdout);
        return 0;
    }
    if (!brasslo::acceptStartRequest(options.start, error)) {
        std::fprintf(stderr, "brasslo: %s\n", error.c_str());
        return 2;
    }
    int code = play(options);
    engine::FileUtils::destroyInstance();
    return code;
}
