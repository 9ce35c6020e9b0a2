// The state every scene reads: the result of the screen adaptation, the
// advertisement switch, and the record of the player's choices that travels
// from scene to scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

// After start-up: the visible area in design units (before, the screen in pixels).
extern engine::Size screenSize;
// The delegate's design size: 1027 x 768.
extern engine::Size design_size;
// 0 = normal resources, 1 = HD resources (layout doubled, "-HD" folders preferred).
extern int32_t resourceType;
// The scale that makes the design area cover the whole screen.
extern float contentScale;
// Margin on each side between the visible area and the design area, in design units.
extern float blankArea_width;
extern float blankArea_height;
// When true no advertisement of any kind is requested.
extern bool closeAds;

// Reports a write to the shared record as "gameData" with `field` (clothes,
// car, child) and `value` (engine/base/Report.h).
void reportGameDataWrite(int fieldIndex, int32_t value);

// One field of the record: reads as a plain 32-bit int, and each assignment is
// reported. Copying one field onto another is refused so that no write can
// bypass the report; assign the value instead.
template <int Index>
class GameDataField {
  public:
    constexpr GameDataField() = default;
    constexpr GameDataField(const GameDataField&) = default;
    GameDataField& operator=(const GameDataField&) = delete;

    GameDataField& operator=(int32_t value) {
        value_ = value;
        reportGameDataWrite(Index, value);
        return *this;
    }
    operator int32_t() const { return value_; }
    int32_t value() const { return value_; }

  private:
    int32_t value_ = 0;
};

struct GameData {
    GameDataField<0> clothes;  // outfit 1 to 10
    GameDataField<1> car;      // vehicle index from 0
    GameDataField<2> child;    // kind of the last person caught in the net
};

extern GameData gameData;

// "screenSize=1365.333x768 design_size=1027x768 ..." in the order the globals
// are declared above; the runner traces it after start-up.
std::string describeScreenGlobals();
