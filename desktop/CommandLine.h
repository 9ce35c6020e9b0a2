// The desktop program's options: a window by default, the headless runner
// with --headless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/StartRequest.h"

namespace brasslo {

struct CommandLine {
    int width = 1280;
    int height = 800;
    bool headless = false;
    bool help = false;
    std::string record;         // window: write the input as a script
    std::string trace;          // both: JSON Lines trace
    std::string lang;           // both: two-letter language override
    std::string package;        // both: the asset package, a folder or a .zip of one
    std::string writable;       // both: the writable folder
    std::string pictures;       // both: the pictures folder the album is made in
    std::string script;         // runner
    std::string screenshotDir;  // runner
    bool drawEveryFrame = false;
    // runner: draws in a real window (the renderer SDL_RENDER_DRIVER names)
    // instead of the offscreen software surface, still in simulated time.
    bool inWindow = false;
    // Prints the application's scene chain (sceneChainText) and ends.
    bool printSceneChain = false;
    StartRequest start;  // both: --start-scene, --game-data
    // both: the run seed of the game's random draws, 0 to 2^63 - 1; when not
    // given, 0 headless (runs repeat) and a fresh one in the window.
    std::optional<int64_t> seed;
    // both: the texture cache's budget for pictures no scene shows, in MiB;
    // when not given, the engine's own.
    std::optional<int64_t> textureBudgetMiB;
};

// False with `error` set ("--size wants WxH, got 'abc'") on a bad command line.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

const char* usageText();

}  // namespace brasslo
