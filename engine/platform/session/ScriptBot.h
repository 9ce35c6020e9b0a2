// A bot: a program that plays for a while in place of the script, as a
// player's hand would. The script line `bot NAME SECONDS` hands the finger
// to the bot of that name; every frame it looks at the running scene and
// answers with the touches to give (down, move, up), until it says it has
// reached its goal. The engine knows no bot: the program that links a game
// supplies them through a ScriptBotFactory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/session/Script.h"

namespace engine {

class ScriptBot {
  public:
    virtual ~ScriptBot() = default;

    // One frame, before it runs: appends this frame's touches (Down, Move or
    // Up, their points in any script unit) and returns true once the goal
    // is reached. The runner lifts a finger the bot leaves down.
    virtual bool step(std::vector<ScriptCommand>& touches) = 0;
    // How far it has got, for the message when its time runs out.
    virtual std::string progress() const = 0;
};

// The bot of that name, or null for a name it does not know.
using ScriptBotFactory = std::function<std::unique_ptr<ScriptBot>(const std::string& name)>;

}  // namespace engine
