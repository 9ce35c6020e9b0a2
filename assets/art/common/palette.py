"""The one palette every picture of the game draws from, so that scenes drawn
by different hands still read as one game: bright, flat, friendly colours with
a dark warm outline."""

OUTLINE = "#3b2a26"        # every shape's outline colour
OUTLINE_WIDTH = 6          # outline width for large shapes, in design units
OUTLINE_THIN = 3           # outline width for small details

FIRE_RED = "#e8412c"       # fire vehicles, helmets' brims
FIRE_RED_DARK = "#b52a1c"  # shaded side of red parts
FIRE_ORANGE = "#ff8a1f"    # flames (outer)
FIRE_YELLOW = "#ffd23f"    # flames (inner), lights, stripes
FLAME_CORE = "#fff3b0"     # hottest part of a flame
SMOKE = "#8c8c9a"
CHROME = "#c9d3dc"         # ladders, bumpers, hose couplings
CHROME_DARK = "#8895a1"
TYRE = "#2e2e38"
TYRE_HUB = "#b9c2cc"
GLASS = "#9fdcf5"          # windows, windscreens
GLASS_SHINE = "#e6f7ff"
SKY = "#7fd0f5"
SKY_NIGHT = "#27306b"
GRASS = "#7cc94a"
GRASS_DARK = "#55a23a"
ROAD = "#5d6470"
ROAD_LINE = "#f4f4f4"
BRICK = "#d9734e"
WALL = "#f6e3c1"
ROOF = "#8e4b3a"
WOOD = "#b97a48"
WATER = "#3fa9f5"
WATER_LIGHT = "#a6dcff"
FOAM = "#f2f7fa"
SKIN = "#ffcfa8"
SKIN_SHADE = "#f0aa7e"
HAIR_BROWN = "#6b3f24"
HAIR_BLONDE = "#f3c246"
UNIFORM_NAVY = "#2d4f8a"
UNIFORM_TAN = "#e0a740"
REFLECTIVE = "#e9ff5c"     # reflective stripes on uniforms
HOSPITAL_MINT = "#bfeee0"
HOSPITAL_WHITE = "#fbfdff"
MEDICAL_RED = "#e53950"
UI_GREEN = "#4cc35a"       # positive buttons (yes, play, next)
UI_GREEN_DARK = "#2f8f3c"
UI_BLUE = "#3f8fe8"        # neutral buttons (home, more games, camera)
UI_BLUE_DARK = "#2763b0"
UI_RED = "#ea4a4a"         # negative buttons (no)
UI_RED_DARK = "#b32f2f"
UI_CREAM = "#fff8e6"       # panels, tooltips
UI_TEXT = "#ffffda"        # light text on dark panels
SHADOW = "rgba(0,0,0,0.18)"
CLOTH_PINK = "#ff8fbf"      # the rescued girl's dress
FLAME_ELECTRIC = "#7a5cf0"        # flames of electrical fires (put out with powder)
FLAME_ELECTRIC_LIGHT = "#b9a8ff"
BRUISE = "#8b6fd0"          # bumps and bruises on the doctor's patient
