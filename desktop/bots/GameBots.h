// The game's bots, one for each action scene (see BotKit.h for what a bot
// may look at and do).
#pragma once

#include <memory>

#include "engine/platform/session/ScriptBot.h"

namespace bots {

// "drive": the gauge filled to 11, with at least one barrier hit.
std::unique_ptr<engine::ScriptBot> createDriveBot();
// "fire": the room's five fires out with the right tools, the wrong tool
// tried once first.
std::unique_ptr<engine::ScriptBot> createFireBot();
// "drop": ten people caught, after one missed on purpose.
std::unique_ptr<engine::ScriptBot> createDropBot();

}  // namespace bots
