// A bot: a program that plays for a while in place of the script, as a
// player's hand would. The script line `bot NAME SECONDS` hands the finger
// (and the back key and the app's life cycle) to the bot of that name; every
// frame it looks at the running scene and answers with the input to give,
// until it says it has reached its goal. The engine knows no bot: the program
// that links a game supplies them through a ScriptBotFactory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/session/Script.h"

namespace engine {

class ScriptBot {
  public:
    virtual ~ScriptBot() = default;

    // One frame, before it runs: appends this frame's input (Down, Move or
    // Up with their points in any script unit; KeyBack, Background,
    // Foreground) and returns true once the goal is reached. The runner
    // lifts a finger the bot leaves down.
    virtual bool step(std::vector<ScriptCommand>& inputs) = 0;
    // How far it has got, for the message when its time runs out.
    virtual std::string progress() const = 0;

    // A bot without a goal only plays (an endurance test): its time running
    // out ends it as done, not as failed.
    virtual bool hasGoal() const { return true; }
    // Asked after every input the bot gave has been handled and after every
    // frame it played: what is wrong with the game now, or "" when nothing
    // is. An answer fails the run there, with that message.
    virtual std::string findFault() { return ""; }
};

// The bot of that name, or null for a name it does not know.
using ScriptBotFactory = std::function<std::unique_ptr<ScriptBot>(const std::string& name)>;

}  // namespace engine
