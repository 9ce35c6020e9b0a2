/*
 * Turns a bot's name into a new bot owned by the caller: three fixed names first, then monkey
 * names carrying a seed, else null.
 */
#include "desktop/bots/GameBots.h"

#include <string>

#include "desktop/Bots.h"

std::unique_ptr<engine::ScriptBot> brasslo::createBot(const std::string& name) {
    if (name == "drive")
        return bots::createDriveBot();
    if (name == "fire")
        return bots::createFireBot();
    if (name == "drop")
        return bots::createDropBot();
    if (std::optional<uint64_t> seed = bots::monkeySeed(name))
        return bots::createMonkeyBot(*seed);
    return nullptr;
}
