// Values every unit of the game shares.
#pragma once

// The one TTF font of the package; the confirmation dialog writes with it.
inline constexpr const char* kGameFontFile = "fonts/SWZ721KR.TTF";
