// How a host may ask the game to start other than at the loading scene: a
// scene to run first (by class name, see scenes/SceneTable.h) and a record of
// choices to start with, as if the scenes before had been played. The game
// still launches normally (screen adaptation, globals, pause manager); only
// the first scene differs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class ExtensionScene;

struct StartOptions {
    std::string firstScene;  // empty: the loading scene
    // clothes, car, child, written in that order before the first scene is made.
    std::optional<std::array<int32_t, 3>> gameData;
};

// False, keeping the options as they were, with `error` saying why, for a
// scene the game does not have or a record the scenes cannot show (clothes 1
// to 10, car 0 to 5, child 1 or 2).
bool setStartOptions(const StartOptions& options, std::string& error);
void clearStartOptions();

// What onStart runs: the preset record written, then the named scene (or the
// loading scene) made.
ExtensionScene* createFirstScene();
