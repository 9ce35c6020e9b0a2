/*
 * Defines the shared globals with the values they hold until start-up fills them, and turns them
 * and the player's choices into report and trace text.
 */
#include "app/GameGlobals.h"

#include <cstdio>

#include "engine/base/Report.h"

engine::Size screenSize;
engine::Size design_size;
int32_t resourceType = 0;
float contentScale = 1.0f;
float blankArea_width = 0.0f;
float blankArea_height = 0.0f;
bool closeAds = true;
GameData gameData;

void reportGameDataWrite(int fieldIndex, int32_t value) {
    // Indexed by the template argument of GameDataField, so the order must match the fields of
    // GameData; another index reports nothing.
    static constexpr const char* names[] = {"clothes", "car", "child"};
    if (fieldIndex >= 0 && fieldIndex < 3)
        engine::report("gameData", {{"field", names[fieldIndex]}, {"value", value}});
}

std::string describeScreenGlobals() {
    char line[320];
    // Seven significant digits: a width of 1365.33333 prints as 1365.333. Text beyond the buffer
    // would be cut off, not overrun it.
    std::snprintf(line, sizeof line,
                  "screenSize=%.7gx%.7g design_size=%.7gx%.7g resourceType=%d contentScale=%.7g "
                  "blankArea_width=%.7g blankArea_height=%.7g closeAds=%s",
                  static_cast<double>(screenSize.width), static_cast<double>(screenSize.height),
                  static_cast<double>(design_size.width), static_cast<double>(design_size.height),
                  static_cast<int>(resourceType), static_cast<double>(contentScale),
                  static_cast<double>(blankArea_width), static_cast<double>(blankArea_height),
                  closeAds ? "true" : "false");
    return line;
}
