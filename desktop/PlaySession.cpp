#include "desktop/PlaySession.h"

#include <array>
#include <cstdio>
#include <string>

#include "desktop/Bots.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/host/sdl/WindowLoop.h"
#include "engine/platform/FileUtils.h"

namespace brasslo {

namespace {

// Far above any session a player records (an hour of moves is a few MiB).
constexpr uint64_t kMaxScriptBytes = engine::FileUtils::kMaxReadBytes;

// What a replay of a window game needs besides its script: the window's
// size, the run seed, and where the game started.
std::string replayOptions(const CommandLine& options, int64_t seed) {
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

}  // namespace

bool PlaySession::loadScript() {
    if (options_.script.empty())
        return true;
    // A script that cannot be read whole is no script: played as an empty
    // one, a bad path in a CI job would pass.
    std::string text;
    engine::FileUtils::ReadError error;
    if (!engine::FileUtils::readRegularFile(options_.script, kMaxScriptBytes, text, error)) {
        std::fprintf(stderr, "brasslo: cannot read the script %s: %s\n", options_.script.c_str(),
                     error.reason.c_str());
        return false;
    }
    engine::ScriptParseResult parsed = engine::parseScript(text, options_.script);
    if (!parsed.ok()) {
        std::fprintf(stderr, "brasslo: %s\n", parsed.error.c_str());
        return false;
    }
    // A bot the program lacks is a bad line too, found before anything runs.
    for (const engine::ScriptCommand& command : parsed.commands) {
        if (command.kind == engine::ScriptCommand::Kind::Bot && !createBot(command.name)) {
            std::fprintf(stderr, "brasslo: %s:%d: no bot named '%s': %s\n", options_.script.c_str(),
                         command.line, command.name.c_str(),
                         engine::formatScriptCommand(command).c_str());
            return false;
        }
    }
    script_ = std::move(parsed.commands);
    return true;
}

bool PlaySession::begin(const engine::RunStart& start) {
    startMicros_ = start.startMicros;
    if (!options_.trace.empty()) {
        if (!trace_.openFile(options_.trace))
            return false;
        const int64_t t0 = start.startMicros;
        trace_.setTimeSource([t0] {
            return static_cast<double>(engine::Clock::getInstance().getTimeOfDayMicros() - t0) /
                   1e6;
        });
        trace_.subscribe();
        // The trace's memory events carry the anonymous memory's peak, which
        // the system does not keep: the frames sample it.
        engine::Director::getInstance()->setSamplingMemory(true);
    }
    if (!options_.record.empty()) {
        if (!recorder_.openFile(options_.record))
            return false;
        recorder_.writeHeader(options_.width, options_.height, replayOptions(options_, start.seed));
    }
    return true;
}

int PlaySession::play(engine::SdlHost& host) {
    engine::RunnerSettings runner;
    runner.screenshotDir = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
    runner.drawEveryFrame = options_.drawEveryFrame;
    runner.scriptName = options_.script;
    runner.startMicros = startMicros_;
    runner.bots = createBot;
    if (options_.headless)
        return engine::ScriptRunner(host, runner).run(script_);
    engine::WindowLoop window(host, recorder_.isOpen() ? &recorder_ : nullptr);
    if (options_.script.empty())
        return window.run();
    // The script plays in the window, its input through the window's own events.
    runner.window = &window;
    int code = engine::ScriptRunner(host, runner).run(script_);
    if (recorder_.isOpen())
        recorder_.finish();
    return code;
}

int PlaySession::end(int code) {
    auto failIfBroken = [&code](bool failed, const char* what, const std::string& path) {
        if (!failed)
            return;
        std::fprintf(stderr, "brasslo: the %s %s could not be written whole\n", what, path.c_str());
        if (code == 0)
            code = 1;
    };
    failIfBroken(trace_.hasFailed(), "trace", options_.trace);
    failIfBroken(recorder_.hasFailed(), "recording", options_.record);
    trace_.unsubscribe();
    return code;
}

}  // namespace brasslo
