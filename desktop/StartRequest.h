// Where the desktop program asks its application to start (--start-scene,
// --game-data). The application linked into the program answers it: the game
// runs that scene first with that record; the engine demo has no scenes to
// start at and refuses any request.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace brasslo {

struct StartRequest {
    std::string scene;                           // empty: the application's own start
    std::optional<std::array<int, 3>> gameData;  // clothes, car, child

    bool isEmpty() const { return scene.empty() && !gameData; }
};

// False, with `error` saying why, when the application cannot start as asked
// (a scene it does not have, a record out of range). Called once, before the
// host launches the application.
bool acceptStartRequest(const StartRequest& request, std::string& error);

// The application's scene chain as --print-scene-chain prints it: a line a
// scene in playing order (the game's scene table says what the lines hold);
// empty for an application without scenes.
std::string sceneChainText();

}  // namespace brasslo
