/*
 * Holds the host's start request until launch. setStartOptions checks it and stores it whole or
 * not at all; createFirstScene later reads it, so a request must be set before onStart to have an
 * effect.
 */
#include "app/StartOptions.h"

#include "app/GameGlobals.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneTable.h"

namespace {

StartOptions& current() {
    // Built on first use, so a host may set options at any moment before launch.
    static StartOptions options;
    return options;
}

struct FieldRange {
    const char* field;
    int32_t low, high;
};
// The scenes index their pictures and tables by these.
constexpr FieldRange kRanges[] = {{"clothes", 1, 10}, {"car", 0, 5}, {"child", 1, 2}};

}  // namespace

bool setStartOptions(const StartOptions& options, std::string& error) {
    if (!options.firstScene.empty() && !isSceneName(options.firstScene)) {
        error = "no scene named '" + options.firstScene + "' (the scenes: " + sceneNames() + ")";
        return false;
    }
    if (options.gameData) {
        for (size_t i = 0; i < 3; ++i) {
            // Ranges and values are paired by position: clothes, car, child. Both bounds are
            // allowed, so car 5 passes and car 6 is refused.
            const FieldRange& range = kRanges[i];
            int32_t value = (*options.gameData)[i];
            if (value < range.low || value > range.high) {
                error = std::string(range.field) + " " + std::to_string(value) +
                        " is out of range (" + std::to_string(range.low) + " to " +
                        std::to_string(range.high) + ")";
                return false;
            }
        }
    }
    // Reached only after both checks, which is why a refused request leaves the earlier one in
    // place.
    current() = options;
    return true;
}

void clearStartOptions() {
    current() = StartOptions();
}

ExtensionScene* createFirstScene() {
    const StartOptions& options = current();
    if (options.gameData) {
        // Each assignment goes through GameDataField and is reported. Without a preset the record
        // is left untouched.
        gameData.clothes = (*options.gameData)[0];
        gameData.car = (*options.gameData)[1];
        gameData.child = (*options.gameData)[2];
    }
    if (options.firstScene.empty())
        return LoadingScene::create();
    return createSceneNamed(options.firstScene);
}
