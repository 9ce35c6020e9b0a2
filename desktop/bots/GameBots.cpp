/*
 * Looks up bots in both directions from one table: a bot's name gives a new bot, and a scene's
 * class name gives the name of the bot that plays it.
 */
#include "desktop/bots/GameBots.h"

#include <string>

#include "desktop/Bots.h"

namespace {

// The game's bots, each with the scene it plays.
struct GameBot {
    const char* name;
    const char* scene;
    std::unique_ptr<engine::ScriptBot> (*create)();
};
const GameBot kGameBots[] = {
    {"drive", "DriveScene", bots::createDriveBot},
    {"fire", "FireScene", bots::createFireBot},
    {"drop", "DropScene", bots::createDropBot},
};

}  // namespace

std::unique_ptr<engine::ScriptBot> brasslo::createBot(const std::string& name) {
    for (const GameBot& bot : kGameBots) {
        if (name == bot.name)
            return bot.create();
    }
    if (name == "whole")
        return bots::createWholeBot();
    if (std::optional<uint64_t> seed = bots::monkeySeed(name))
        return bots::createMonkeyBot(*seed);
    // An unknown name ends here, as does a monkey name whose seed is not all digits, such as
    // "monkey-12x".
    return nullptr;
}

const char* bots::botForScene(const std::string& sceneName) {
    for (const GameBot& bot : kGameBots) {
        if (sceneName == bot.scene)
            return bot.name;
    }
    return nullptr;
}
