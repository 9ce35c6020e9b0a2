"""Pictures of the firefighting room: the room itself, the two tools, the two
kinds of fire (an ordinary wood fire for the hose, a violet electrical fire
for the powder extinguisher), the invisible spray area and the two hints.

Points the game uses inside the tool pictures are given bottom-up, as the
game places them; SVG is top-down, so y_svg = height - y.
"""

import math

from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art.ui_svg import doc, outline

W, H = 1027, 768

HOSE_W, HOSE_H = 740, 840
HOSE_TIP = (635, 740)      # the water leaves the nozzle here
HOSE_SPRAY = (680, 760)    # centre of the hose's spray area
EXT_W, EXT_H = 150, 240
EXT_TIP = (0, 75)          # the powder leaves the horn here; spray area at (-50, 80)
FIRE_W, FIRE_H = 93, 79
SPRAY_AREA = 100           # side of the square spray area


# --- the room ----------------------------------------------------------------

def _room_sides():
    """What a wide screen shows beside the room's band: a door and a coat
    stand on the left, an armchair, a picture and a plant on the right."""
    o = outline()
    body = (f'<rect x="-270" y="250" width="160" height="320" rx="8" fill="{P.WOOD}" {o}/>'
            f'<rect x="-250" y="272" width="120" height="120" rx="6" fill="#b8773f" {outline(4)}/>'
            f'<rect x="-250" y="412" width="120" height="140" rx="6" fill="#b8773f" {outline(4)}/>'
            f'<circle cx="-132" cy="420" r="9" fill="{P.FIRE_YELLOW}" {outline(3)}/>'
            f'<rect x="-286" y="236" width="192" height="20" rx="6" fill="#ffffff" {outline(5)}/>')
    body += (f'<rect x="-86" y="300" width="12" height="272" fill="{P.WOOD}" {outline(4)}/>'
             f'<ellipse cx="-80" cy="574" rx="38" ry="9" fill="{P.WOOD}" {outline(4)}/>'
             f'<path d="M -80 310 L -118 340 M -80 310 L -42 340" stroke="{P.OUTLINE}" stroke-width="8" '
             f'stroke-linecap="round"/>'
             f'<path d="M -118 340 Q -132 400 -110 430 L -92 350 z" fill="{P.UI_BLUE}" {outline(4)}/>'
             f'<circle cx="-42" cy="352" r="22" fill="{P.FIRE_RED}" {outline(4)}/>')
    body += (f'<rect x="1060" y="420" width="200" height="120" rx="36" fill="{P.UI_GREEN}" {o}/>'
             f'<rect x="1040" y="470" width="60" height="110" rx="24" fill="{P.UI_GREEN}" {o}/>'
             f'<rect x="1220" y="470" width="60" height="110" rx="24" fill="{P.UI_GREEN}" {o}/>'
             f'<rect x="1082" y="496" width="156" height="76" rx="18" fill="#7fd08a" {o}/>'
             f'<rect x="1056" y="576" width="20" height="16" rx="4" fill="{P.ROOF}" {outline(4)}/>'
             f'<rect x="1244" y="576" width="20" height="16" rx="4" fill="{P.ROOF}" {outline(4)}/>')
    body += (f'<rect x="1040" y="180" width="130" height="100" rx="6" fill="{P.WOOD}" {o}/>'
             f'<rect x="1054" y="194" width="102" height="72" fill="#ffe6a8" {outline(4)}/>'
             f'<circle cx="1105" cy="226" r="20" fill="{P.FIRE_YELLOW}" {outline(3)}/>')
    body += (f'<path d="M 1286 590 L 1296 520 H 1344 L 1354 590 z" fill="{P.UI_BLUE}" {o}/>'
             f'<path d="M 1320 520 Q 1286 470 1270 440 Q 1310 456 1320 500 Q 1322 440 1344 410 '
             f'Q 1350 470 1328 512 z" fill="{P.GRASS}" {outline(5)}/>')
    return body


def room_bg():
    o = outline()
    defs = ('<linearGradient id="smoke" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5d5a66" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#5d5a66" stop-opacity="0"/></linearGradient>')
    body = f'<rect x="{LEFT}" y="0" width="{WIDE_W}" height="{H}" fill="{P.WALL}"/>'
    body += "".join(f'<rect x="{x}" y="0" width="34" height="570" fill="#f0d4a8" fill-opacity="0.55"/>'
                    for x in range(20 - 86 * 4, RIGHT, 86))
    # floor boards and skirting
    body += f'<rect x="{LEFT - 10}" y="570" width="{WIDE_W + 20}" height="210" fill="{P.WOOD}" {o}/>'
    body += "".join(f'<line x1="{LEFT - 10}" y1="{y}" x2="{RIGHT + 10}" y2="{y}" stroke="#9a6236" '
                    f'stroke-width="4"/>'
                    for y in (618, 672, 730))
    body += "".join(f'<line x1="{x + (row % 2) * 90}" y1="{y0}" x2="{x + (row % 2) * 90}" y2="{y0 + 50}" '
                    f'stroke="#9a6236" stroke-width="4"/>'
                    for row, y0 in enumerate((572, 620, 674, 732))
                    for x in range(60 - 180 * 2, RIGHT, 180))
    body += f'<rect x="{LEFT - 10}" y="552" width="{WIDE_W + 20}" height="24" fill="#ffffff" {outline(5)}/>'
    body += _room_sides()
    # window with curtains
    body += (f'<rect x="90" y="80" width="230" height="250" rx="8" fill="{P.SKY}" {o}/>'
             f'<path d="M 100 290 Q 150 230 205 270 T 310 250 V 320 H 100 z" fill="{P.GRASS}"/>'
             f'<rect x="90" y="80" width="230" height="250" rx="8" fill="none" {o}/>'
             f'<path d="M 205 80 V 330 M 90 205 H 320" stroke="{P.OUTLINE}" stroke-width="10"/>'
             f'<path d="M 205 80 V 330 M 90 205 H 320" stroke="#ffffff" stroke-width="4"/>'
             f'<rect x="70" y="326" width="270" height="20" rx="6" fill="#ffffff" {outline(5)}/>'
             f'<path d="M 60 60 H 130 Q 120 200 140 330 H 60 z" fill="{P.UI_RED}" {o}/>'
             f'<path d="M 350 60 H 280 Q 290 200 270 330 H 350 z" fill="{P.UI_RED}" {o}/>'
             f'<rect x="46" y="50" width="318" height="16" rx="8" fill="{P.WOOD}" {outline(5)}/>')
    # framed picture of a house
    body += (f'<rect x="420" y="100" width="170" height="130" rx="6" fill="{P.WOOD}" {o}/>'
             f'<rect x="436" y="116" width="138" height="98" fill="#dff4ff" {outline(4)}/>'
             f'<rect x="480" y="160" width="50" height="46" fill="{P.BRICK}" {outline(3)}/>'
             f'<path d="M 472 162 L 505 132 L 538 162 z" fill="{P.ROOF}" {outline(3)}/>'
             f'<circle cx="552" cy="136" r="10" fill="{P.FIRE_YELLOW}" {outline(3)}/>')
    # wall clock
    body += (f'<circle cx="660" cy="120" r="40" fill="#ffffff" {o}/>'
             f'<path d="M 660 120 V 94 M 660 120 L 680 128" stroke="{P.OUTLINE}" stroke-width="6" '
             f'stroke-linecap="round"/>')
    # bookshelf
    body += f'<rect x="740" y="170" width="210" height="400" rx="8" fill="{P.WOOD}" {o}/>'
    body += f'<rect x="756" y="186" width="178" height="368" fill="#8a5530"/>'
    book_cols = (P.FIRE_RED, P.UI_BLUE, P.FIRE_YELLOW, P.UI_GREEN, P.FIRE_ORANGE, "#ffffff")
    for shelf, y in enumerate((186, 280, 374, 468)):
        x = 760
        i = shelf
        while x < 900:
            bw = 20 + (i * 7) % 14
            bh = 70 - (i * 11) % 22
            body += (f'<rect x="{x}" y="{y + 86 - bh}" width="{bw}" height="{bh}" rx="3" '
                     f'fill="{book_cols[i % len(book_cols)]}" {outline(3)}/>')
            x += bw + 3
            i += 1
        body += f'<rect x="746" y="{y + 84}" width="198" height="12" fill="{P.WOOD}" {outline(4)}/>'
    # rug, sofa, lamp and plant
    body += f'<ellipse cx="520" cy="680" rx="300" ry="58" fill="{P.UI_BLUE}" {o}/>'
    body += f'<ellipse cx="520" cy="680" rx="240" ry="38" fill="none" stroke="{P.FIRE_YELLOW}" stroke-width="8"/>'
    body += (f'<rect x="360" y="360" width="330" height="150" rx="40" fill="{P.UNIFORM_TAN}" {o}/>'
             f'<rect x="330" y="440" width="70" height="140" rx="28" fill="{P.UNIFORM_TAN}" {o}/>'
             f'<rect x="650" y="440" width="70" height="140" rx="28" fill="{P.UNIFORM_TAN}" {o}/>'
             f'<rect x="390" y="470" width="270" height="100" rx="22" fill="#f0bd5a" {o}/>'
             f'<line x1="525" y1="476" x2="525" y2="560" stroke="{P.OUTLINE}" stroke-width="5"/>'
             f'<rect x="410" y="400" width="80" height="70" rx="20" fill="{P.UI_RED}" {outline(5)} '
             f'transform="rotate(-10 450 435)"/>'
             f'<rect x="560" y="400" width="80" height="70" rx="20" fill="{P.UI_GREEN}" {outline(5)} '
             f'transform="rotate(8 600 435)"/>'
             f'<rect x="350" y="576" width="22" height="20" rx="4" fill="{P.ROOF}" {outline(4)}/>'
             f'<rect x="678" y="576" width="22" height="20" rx="4" fill="{P.ROOF}" {outline(4)}/>')
    body += (f'<rect x="250" y="330" width="12" height="250" fill="{P.CHROME_DARK}" {outline(4)}/>'
             f'<ellipse cx="256" cy="584" rx="40" ry="10" fill="{P.CHROME_DARK}" {outline(4)}/>'
             f'<path d="M 206 340 L 226 270 H 286 L 306 340 z" fill="{P.FIRE_YELLOW}" {o}/>')
    body += (f'<path d="M 20 590 L 34 500 H 106 L 120 590 z" fill="{P.BRICK}" {o}/>'
             f'<path d="M 70 500 Q 30 440 20 400 Q 60 420 70 480 Q 66 420 90 370 Q 100 430 78 490 '
             f'Q 110 440 140 430 Q 120 470 80 500 z" fill="{P.GRASS}" {outline(5)}/>')
    # the electric socket with a plug, where the electrical fires belong
    body += (f'<rect x="972" y="500" width="40" height="44" rx="8" fill="#ffffff" {outline(4)}/>'
             f'<circle cx="984" cy="522" r="4" fill="{P.OUTLINE}"/><circle cx="1000" cy="522" r="4" '
             f'fill="{P.OUTLINE}"/>')
    # smoke gathering under the ceiling
    body += f'<rect x="{LEFT}" y="0" width="{WIDE_W}" height="170" fill="url(#smoke)"/>'
    right_puffs = [(RIGHT + 20 - 110 * i, 96 - 16 * (i % 2)) for i in range(4)]
    left_puffs = [(-20 - 110 * i, 86 + 14 * (i % 2)) for i in range(1, 5)]
    puffs = "".join(f"A 52 40 0 0 1 {x} {y} " for x, y in
                    right_puffs + [(1040, 90), (940, 96), (840, 80), (730, 100), (620, 78), (510, 96),
                                   (400, 82), (290, 102), (180, 84), (80, 100), (-20, 86)]
                    + left_puffs)
    body += (f'<path d="M {LEFT - 30} -10 H {RIGHT + 30} V 90 L {RIGHT + 30} 90 {puffs} z" '
             f'fill="{P.SMOKE}" fill-opacity="0.45"/>')
    return doc(WIDE_W, H, widened(body), defs)


# --- tools -----------------------------------------------------------------------

def _nozzle():
    """The hose nozzle along +x from its back end (x = -140) to its mouth (x = 0)."""
    return (f'<rect x="-140" y="-34" width="26" height="68" rx="8" fill="{P.CHROME}" {outline(5)}/>'
            f'<rect x="-118" y="-30" width="50" height="60" rx="10" fill="{P.TYRE}" {outline(5)}/>'
            + "".join(f'<line x1="{x}" y1="-24" x2="{x}" y2="24" stroke="#555766" stroke-width="5"/>'
                      for x in (-106, -94, -82))
            + f'<path d="M -70 -26 L -8 -17 V 17 L -70 26 z" fill="{P.CHROME}" {outline(5)}/>'
            f'<rect x="-52" y="-24" width="16" height="48" fill="{P.FIRE_YELLOW}" {outline(4)}/>'
            f'<rect x="-12" y="-20" width="14" height="40" rx="4" fill="{P.CHROME_DARK}" {outline(5)}/>'
            f'<path d="M -60 -22 L -16 -16" stroke="#ffffff" stroke-opacity="0.7" stroke-width="5" '
            f'stroke-linecap="round"/>'
            # the lever on top
            f'<path d="M -92 -30 Q -80 -62 -40 -58" fill="none" stroke="{P.OUTLINE}" stroke-width="18" '
            f'stroke-linecap="round"/>'
            f'<path d="M -92 -30 Q -80 -62 -40 -58" fill="none" stroke="{P.FIRE_YELLOW}" stroke-width="8" '
            f'stroke-linecap="round"/>')


def hose():
    """A red fire hose rising from below the picture to a chrome nozzle whose
    mouth is at HOSE_TIP, pointing at the spray area. The hose leaves the
    picture through its bottom edge, which always stays below the screen."""
    tx, ty = HOSE_TIP[0], HOSE_H - HOSE_TIP[1]
    sx, sy = HOSE_SPRAY[0], HOSE_H - HOSE_SPRAY[1]
    ang = math.degrees(math.atan2(sy - ty, sx - tx))
    ux, uy = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    bx, by = tx - 130 * ux, ty - 130 * uy      # where the hose meets the nozzle
    path = (f"M {bx:.1f} {by:.1f} C {bx - 120 * ux:.1f} {by - 120 * uy:.1f}, 280 300, 250 500 "
            f"S 215 760, 210 {HOSE_H + 30}")
    body = (f'<path d="{path}" fill="none" stroke="{P.OUTLINE}" stroke-width="62" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" stroke="{P.FIRE_RED}" stroke-width="50" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" stroke="{P.FIRE_RED_DARK}" stroke-width="50" stroke-dasharray="6 40" '
            f'stroke-opacity="0.6"/>'
            f'<path d="{path}" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="10" '
            f'transform="translate(-12,-4)"/>')
    noz = _nozzle()
    body += f'<g transform="translate({tx},{ty}) rotate({ang:.2f})">{noz}</g>'
    return doc(HOSE_W, HOSE_H, body)


def extinguisher():
    """A red powder extinguisher; its black hose ends in a horn whose mouth
    is on the left edge of the picture, at EXT_TIP."""
    ty = EXT_H - EXT_TIP[1]
    o = outline()
    hose_path = f"M 86 52 C 26 40, 20 {ty - 70}, 40 {ty - 20} Q 46 {ty - 4} 54 {ty}"
    body = (f'<ellipse cx="100" cy="{EXT_H - 8}" rx="48" ry="7" fill="#000" fill-opacity="0.2"/>'
            f'<rect x="58" y="62" width="84" height="170" rx="30" fill="{P.FIRE_RED}" {o}/>'
            f'<rect x="110" y="76" width="22" height="140" rx="11" fill="{P.FIRE_RED_DARK}" fill-opacity="0.45"/>'
            f'<rect x="68" y="76" width="12" height="120" rx="6" fill="#ffffff" fill-opacity="0.35"/>'
            f'<rect x="64" y="118" width="72" height="64" rx="8" fill="#ffffff" {outline(4)}/>'
            # the label shows a bolt: this one is for the electrical fires
            f'<path d="M 104 126 L 86 154 H 100 L 94 176 L 116 144 H 102 z" fill="{P.FLAME_ELECTRIC}" '
            f'{outline(3)}/>'
            f'<rect x="80" y="38" width="40" height="28" rx="6" fill="{P.CHROME}" {outline(5)}/>'
            f'<circle cx="126" cy="44" r="14" fill="#ffffff" {outline(4)}/>'
            f'<path d="M 126 44 L 132 36" stroke="{P.UI_GREEN_DARK}" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M 84 30 L 136 12" stroke="{P.OUTLINE}" stroke-width="16" stroke-linecap="round"/>'
            f'<path d="M 84 30 L 136 12" stroke="{P.CHROME_DARK}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M 84 38 L 132 30" stroke="{P.OUTLINE}" stroke-width="14" stroke-linecap="round"/>'
            f'<path d="M 84 38 L 132 30" stroke="{P.TYRE}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="{hose_path}" fill="none" stroke="{P.OUTLINE}" stroke-width="20" stroke-linecap="round"/>'
            f'<path d="{hose_path}" fill="none" stroke="{P.TYRE}" stroke-width="10" stroke-linecap="round"/>'
            # the horn, widening to its mouth at x = 0
            f'<path d="M 58 {ty - 8} L 4 {ty - 22} Q 0 {ty} 4 {ty + 22} L 58 {ty + 8} z" fill="{P.TYRE}" {o}/>'
            f'<path d="M 50 {ty - 6} L 12 {ty - 14}" stroke="#6a6c7a" stroke-width="4" stroke-linecap="round"/>')
    return doc(EXT_W, EXT_H, body)


def spray_area():
    """Fully transparent: it only gives the tool's spray area its size."""
    return doc(SPRAY_AREA, SPRAY_AREA, "")


# --- fires -----------------------------------------------------------------------

def flame(cx, base, w, h, lean, colours):
    """One flame tongue: a teardrop from (cx, base), width w, height h, its tip
    pushed sideways by `lean`."""
    outer, mid, core = colours
    def tongue(scale, fill, stroke=True):
        ww, hh = w * scale, h * scale
        tip_x = cx + lean * scale
        d = (f"M {cx - ww / 2:.1f} {base - ww * 0.3:.1f} "
             f"C {cx - ww / 2:.1f} {base - hh * 0.55:.1f}, {tip_x - ww * 0.15:.1f} {base - hh * 0.75:.1f}, "
             f"{tip_x:.1f} {base - hh:.1f} "
             f"C {tip_x + ww * 0.25:.1f} {base - hh * 0.7:.1f}, {cx + ww / 2:.1f} {base - hh * 0.5:.1f}, "
             f"{cx + ww / 2:.1f} {base - ww * 0.3:.1f} "
             f"A {ww / 2:.1f} {ww * 0.3:.1f} 0 0 1 {cx - ww / 2:.1f} {base - ww * 0.3:.1f} z")
        s = outline(3) if stroke else ""
        return f'<path d="{d}" fill="{fill}" {s}/>'
    return tongue(1.0, outer) + tongue(0.68, mid, False) + tongue(0.38, core, False)


def wood_fire(frame):
    """Orange flames on a small pile of logs; the two frames flicker."""
    colours = (P.FIRE_ORANGE, P.FIRE_YELLOW, P.FLAME_CORE)
    leans = ((-8, 6, -4), (7, -6, 5))[frame - 1]
    heights = ((50, 63, 44), (58, 55, 52))[frame - 1]
    body = flame(26, 66, 30, heights[0], leans[0], colours)
    body += flame(67, 66, 30, heights[2], leans[2], colours)
    body += flame(46, 68, 40, heights[1], leans[1], colours)
    body += (f'<rect x="10" y="62" width="74" height="13" rx="6" fill="{P.WOOD}" {outline(3)} '
             f'transform="rotate(-8 47 68)"/>'
             f'<rect x="10" y="62" width="74" height="13" rx="6" fill="#a0663a" {outline(3)} '
             f'transform="rotate(9 47 68)"/>'
             f'<circle cx="14" cy="{73 if frame == 1 else 61}" r="3" fill="{P.FIRE_YELLOW}"/>'
             f'<circle cx="80" cy="{58 if frame == 1 else 70}" r="3" fill="{P.FIRE_YELLOW}"/>')
    sparks = ((20, 10), (72, 16)) if frame == 1 else ((30, 16), (62, 6))
    body += "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="{P.FIRE_YELLOW}" {outline(2)}/>' for x, y in sparks)
    return doc(FIRE_W, FIRE_H, body)


def electric_fire(frame):
    """Violet flames over a sparking plug, with a yellow bolt: clearly not
    the wood fire, and the same bolt as on the extinguisher's label."""
    colours = (P.FLAME_ELECTRIC, P.FLAME_ELECTRIC_LIGHT, "#ffffff")
    leans = ((6, -7, 5), (-6, 7, -5))[frame - 1]
    heights = ((48, 60, 40), (40, 64, 48))[frame - 1]
    body = flame(24, 64, 28, heights[0], leans[0], colours)
    body += flame(69, 64, 28, heights[2], leans[2], colours)
    body += flame(46, 66, 36, heights[1], leans[1], colours)
    # the plug and its cable
    body += (f'<path d="M 0 74 Q 10 70 22 72" stroke="{P.OUTLINE}" stroke-width="7" fill="none" '
             f'stroke-linecap="round"/>'
             f'<rect x="20" y="60" width="52" height="17" rx="6" fill="#ffffff" {outline(3)}/>'
             f'<rect x="72" y="63" width="12" height="4" fill="{P.CHROME_DARK}" {outline(2)}/>'
             f'<rect x="72" y="70" width="12" height="4" fill="{P.CHROME_DARK}" {outline(2)}/>')
    bolt = ("M 50 6 L 36 30 H 47 L 40 50 L 60 22 H 49 L 56 6 z" if frame == 1 else
            "M 44 10 L 32 32 H 43 L 38 52 L 56 26 H 45 L 52 10 z")
    body += f'<path d="{bolt}" fill="{P.FIRE_YELLOW}" {outline(3)}/>'
    sparks = ((12, 20), (82, 30)) if frame == 1 else ((16, 34), (80, 14))
    for x, y in sparks:
        body += (f'<path d="M {x} {y - 6} L {x + 2} {y - 2} L {x + 6} {y} L {x + 2} {y + 2} L {x} {y + 6} '
                 f'L {x - 2} {y + 2} L {x - 6} {y} L {x - 2} {y - 2} z" fill="{P.FIRE_YELLOW}"/>')
    return doc(FIRE_W, FIRE_H, body)


# --- hints ---------------------------------------------------------------------------

TIP_W, TIP_H = 200, 170


def _embed(markup, x, y, scale, rotate=0):
    """Places a piece of drawing (or a whole picture of this module) in a hint."""
    if "<svg" in markup:
        markup = markup[markup.index(">", markup.index("<svg")) + 1:markup.rindex("</svg>")]
    return f'<g transform="translate({x},{y}) rotate({rotate}) scale({scale})">{markup}</g>'


def _hand(x, y):
    """A pointing hand whose fingertip is at (x, y)."""
    return (f'<g transform="translate({x},{y}) rotate(-20) scale(0.62)">'
            f'<path d="M -8 0 Q -8 -8 0 -8 Q 8 -8 8 0 V 26 Q 20 22 24 30 Q 34 28 36 38 Q 46 38 46 50 '
            f'V 66 Q 46 86 24 86 H 6 Q -10 86 -18 70 L -30 44 Q -34 34 -24 32 Q -16 32 -8 42 z" '
            f'fill="#ffffff" {outline(4)}/>'
            f'<path d="M 8 30 V 46 M 24 32 V 48 M 36 40 V 52" stroke="{P.OUTLINE}" stroke-width="3" '
            f'stroke-linecap="round"/>'
            f'</g>')


def _hose_icon():
    """A short piece of hose with its nozzle, for the hint bubble."""
    path = "M -150 10 C -190 26, -205 60, -210 100"
    return (f'<path d="{path}" fill="none" stroke="{P.OUTLINE}" stroke-width="62" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" stroke="{P.FIRE_RED}" stroke-width="50" stroke-linecap="round"/>'
            f'<g transform="translate(0,0)">{_nozzle()}</g>')


def _extinguisher_icon():
    svg = extinguisher()
    return svg[svg.index(">", svg.index("<svg")) + 1:svg.rindex("</svg>")]


def tooltip(tool_svg, tool_scale, tool_at, fire_svg, tail_x):
    """A cream bubble showing: this tool, dragged onto this fire."""
    body = (f'<path d="M 18 6 H 182 Q 194 6 194 18 V 132 Q 194 144 182 144 H {tail_x + 18} '
            f'L {tail_x} 166 L {tail_x - 6} 144 H 18 Q 6 144 6 132 V 18 Q 6 6 18 6 z" '
            f'fill="{P.UI_CREAM}" {outline()}/>')
    body += _embed(tool_svg, tool_at[0], tool_at[1], tool_scale, tool_at[2] if len(tool_at) > 2 else 0)
    body += (f'<path d="M 74 96 Q 100 56 122 78" fill="none" stroke="{P.UI_GREEN_DARK}" stroke-width="7" '
             f'stroke-dasharray="10 8" stroke-linecap="round"/>'
             f'<path d="M 112 64 L 130 84 L 106 88 z" fill="{P.UI_GREEN}" {outline(3)}/>')
    body += _embed(fire_svg, 122, 44, 0.75)
    body += _hand(60, 84)
    return doc(TIP_W, TIP_H, body)


def pictures():
    pics = {
        "UI/room/room_bg_ipad_1.png": room_bg(),
        "UI/room/pipe.png": hose(),
        "UI/room/extinguisher.png": extinguisher(),
        "UI/room/putdownrect.png": spray_area(),
        "UI/room/tooltip_pipe.png": tooltip(_hose_icon(), 0.34, (80, 64, -40), wood_fire(1), 150),
        "UI/room/tooltip_extinguisher.png": tooltip(_extinguisher_icon(), 0.44, (34, 30), electric_fire(1), 110),
    }
    for i in (1, 2):
        pics[f"UI/room/pipe_fire_1_{i}.png"] = wood_fire(i)
        pics[f"UI/room/extinguisher_fire_{i}.png"] = electric_fire(i)
    return pics
