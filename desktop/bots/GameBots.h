// The game's bots, one for each action scene (see BotKit.h for what a bot
// may look at and do).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/player/ScriptBot.h"

namespace bots {

// "drive": the gauge filled to 11, with at least one barrier hit.
std::unique_ptr<engine::ScriptBot> createDriveBot();
// "fire": the room's five fires out with the right tools, the wrong tool
// tried once first.
std::unique_ptr<engine::ScriptBot> createFireBot();
// "drop": ten people caught, after one missed on purpose.
std::unique_ptr<engine::ScriptBot> createDropBot();
// "whole" (WholeBot.cpp): at once, what must show whole on every screen
// shape inside the window; a fault otherwise.
std::unique_ptr<engine::ScriptBot> createWholeBot();
// "monkey-SEED" (MonkeyBot.cpp): random input of its own seed, for as long as
// it is given, with the game's invariants checked after every input and frame.
std::unique_ptr<engine::ScriptBot> createMonkeyBot(uint64_t seed);
// The seed of a monkey's name ("monkey" alone is seed 0); nullopt for
// another name.
std::optional<uint64_t> monkeySeed(const std::string& name);
// The name of the bot that plays the scene of that class name; null for a
// scene no bot plays.
const char* botForScene(const std::string& sceneName);

}  // namespace bots
