// The bots of the application linked into the program, for the runner's
// `bot NAME SECONDS`: the game's are in desktop/bots/, the engine demo has
// one that presses its button.
#pragma once

#include <memory>
#include <string>

#include "engine/host/player/ScriptBot.h"

namespace brasslo {

// Null for a name the application has no bot of.
std::unique_ptr<engine::ScriptBot> createBot(const std::string& name);

}  // namespace brasslo
