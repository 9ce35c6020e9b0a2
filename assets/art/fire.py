"""The burning street: the outside background with the building front whose
open windows are where the rescue game lets people climb out, the road
barrier the crane truck breaks through, and the flickering outside fires.

The street is drawn for every screen shape (art/common/frame.py): the
burning building, its windows and the street where the vehicles stop lie in
the design band; the neighbours' houses and more street lie at the sides."""

from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art.fx_svg import (
    OUT,
    Flip,
    circle,
    ellipse,
    f,
    flame,
    line,
    path,
    rect,
    stroke,
    svg,
)

W, H = 1027, 768
Y = Flip(H)

# Window sills the people climb onto (background coordinates, y up). A person
# shows through a 100-wide opening centred on each point; neighbouring points
# share one wide opening, so the drawn openings are wide enough for both.
DROP_POSITIONS = [(306, 500), (440, 570), (400, 570), (635, 570), (669, 585)]

# The open windows drawn for those points: (left, sill, right, top), y up.
OPEN_WINDOWS = [(258, 500, 352, 650), (358, 570, 486, 720), (585, 570, 719, 720)]

# Frames per outside fire type: the first two types flicker in two frames.
FIRE_FRAMES = {1: 2, 2: 2, 3: 3, 4: 3, 5: 3, 6: 3, 7: 3}

# Picture size, tongue count and seed per fire type, so each type has its own
# silhouette: small, low-and-wide, medium, tall, wide, smoky, big.
FIRE_SHAPES = {
    1: (84, 96, 3, 11),
    2: (104, 84, 4, 23),
    3: (100, 124, 3, 37),
    4: (88, 150, 3, 41),
    5: (140, 112, 5, 53),
    6: (112, 150, 4, 67),
    7: (132, 146, 5, 79),
}

SIDEWALK = "#dcd6cc"
SIDEWALK_DARK = "#bfb7aa"
WINDOW_DARK = "#4a2f35"
WINDOW_FRAME = "#ffffff"
GLOW = "#ffb347"


def _yrect(left, bottom, right, top, fill, sw=P.OUTLINE_WIDTH, rx=0, extra=""):
    """Rectangle given by its sides in y-up coordinates."""
    return rect(left, Y.y(top), right - left, top - bottom, fill, rx=rx, sw=sw, extra=extra)


def _sky():
    return (
        _yrect(LEFT, 0, RIGHT, H, "url(#sky)", sw=0)
        + ellipse(-200, 90, 64, 24, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(-150, 78, 44, 22, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(1230, 60, 70, 26, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(1280, 48, 46, 22, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(110, 70, 70, 26, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(160, 58, 50, 24, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(960, 120, 60, 22, "#ffffff", sw=0, extra='opacity="0.85"')
        + ellipse(1000, 108, 40, 20, "#ffffff", sw=0, extra='opacity="0.85"')
    )


def _smoke():
    puffs = [
        (520, 18, 60), (590, 40, 52), (660, 10, 66), (740, 36, 48), (455, 46, 40),
        (820, 14, 44), (150, 8, 34), (190, 30, 28),
    ]
    body = "".join(
        circle(x, y, r, P.SMOKE, sw=0, extra='opacity="0.75"') for x, y, r in puffs
    )
    body += "".join(
        circle(x - r * 0.3, y - r * 0.3, r * 0.45, "#b3b3bf", sw=0, extra='opacity="0.7"')
        for x, y, r in puffs
    )
    return body


def _soot():
    """Dark smudges above the windows where the fire has been."""
    marks = [(305, 668, 40), (422, 738, 56), (652, 738, 56), (430, 546, 34), (700, 546, 34)]
    return "".join(
        ellipse(x, Y.y(y), r, r * 0.32, "#3b2a26", sw=0, extra='opacity="0.25"')
        for x, y, r in marks
    )


def _smoke_front():
    """Smoke rolling over the roof edge, in front of the building."""
    puffs = [(430, 20, 34), (478, 8, 30), (640, 14, 38), (700, 4, 30), (300, 70, 22), (330, 56, 18)]
    body = "".join(
        circle(x, y, r, P.SMOKE, sw=0, extra='opacity="0.8"') for x, y, r in puffs
    )
    body += "".join(
        circle(x - r * 0.3, y - r * 0.25, r * 0.45, "#b3b3bf", sw=0, extra='opacity="0.8"')
        for x, y, r in puffs
    )
    return body


def _distance():
    """Hills and a tree at the edges that a wide screen may crop."""
    return (
        path(f"M0,{Y.y(280)} Q60,{Y.y(360)} 140,{Y.y(290)} L140,{Y.y(280)} Z", P.GRASS_DARK, sw=0)
        + path(f"M880,{Y.y(280)} Q960,{Y.y(380)} 1027,{Y.y(320)} L1027,{Y.y(280)} Z", P.GRASS_DARK, sw=0)
        + _yrect(968, 280, 984, 400, P.WOOD, sw=P.OUTLINE_THIN)
        + circle(976, Y.y(430), 46, P.GRASS, sw=P.OUTLINE_THIN)
        + circle(952, Y.y(410), 28, P.GRASS, sw=P.OUTLINE_THIN)
        + circle(1000, Y.y(412), 30, P.GRASS, sw=P.OUTLINE_THIN)
        + circle(962, Y.y(446), 14, "#9ad86a", sw=0)
    )


def _tree(x, base, scale=1.0):
    """A round street tree standing on (x, base), y up."""
    s = scale
    return (
        _yrect(x - 8 * s, base, x + 8 * s, base + 120 * s, P.WOOD, sw=P.OUTLINE_THIN)
        + circle(x, Y.y(base + 150 * s), 46 * s, P.GRASS, sw=P.OUTLINE_THIN)
        + circle(x - 24 * s, Y.y(base + 130 * s), 28 * s, P.GRASS, sw=P.OUTLINE_THIN)
        + circle(x + 24 * s, Y.y(base + 132 * s), 30 * s, P.GRASS, sw=P.OUTLINE_THIN)
        + circle(x - 10 * s, Y.y(base + 166 * s), 14 * s, "#9ad86a", sw=0)
    )


def _neighbours():
    """The houses beside the burning building, which a narrower screen crops:
    a blue town house and a garden on the left, a baker's shop on the right."""
    body = path(f"M{LEFT - 10},{Y.y(280)} Q{LEFT + 120},{Y.y(390)} {LEFT + 260},{Y.y(300)} "
                f"L{LEFT + 260},{Y.y(280)} Z", P.GRASS_DARK, sw=0)
    # the town house, roof and chimney
    body += _yrect(-318, 280, -110, 600, "#7fa6d9")
    body += _yrect(-170, 612, -144, 690, P.BRICK, sw=P.OUTLINE_THIN + 1)
    body += path(f"M-336,{Y.y(596)} L-214,{Y.y(680)} L-92,{Y.y(596)} Z", P.ROOF)
    body += _glass_window(-292, 460, -224, 560) + _glass_window(-204, 460, -136, 560)
    body += _glass_window(-292, 330, -224, 410, box=False)
    body += _yrect(-198, 280, -142, 400, P.UI_GREEN, rx=8)
    body += circle(-152, Y.y(338), 5, P.FIRE_YELLOW, sw=2)
    # a garden hedge and a tree between it and the burning street
    body += _yrect(-100, 280, 10, 322, P.GRASS_DARK, sw=P.OUTLINE_THIN, rx=16)
    body += _tree(-60, 322, 1.0)
    # the baker's shop on the right, with an awning and a round sign
    body += _yrect(1060, 280, 1330, 540, "#f4d27a")
    body += _yrect(1050, 532, 1340, 552, "#e0b65a", rx=4)
    body += _glass_window(1090, 410, 1170, 500) + _glass_window(1220, 410, 1300, 500)
    body += _glass_window(1086, 300, 1190, 370, glow=True, box=False)
    body += "".join(
        _yrect(1076 + i * 24, 374, 1100 + i * 24, 392, [P.UI_BLUE, "#ffffff"][i % 2], sw=0)
        for i in range(5)
    ) + _yrect(1076, 374, 1196, 392, "none", sw=P.OUTLINE_THIN)
    body += _yrect(1230, 280, 1290, 380, P.WOOD, rx=8)
    body += circle(1280, Y.y(330), 5, P.FIRE_YELLOW, sw=2)
    body += circle(1195, Y.y(600), 30, "#ffffff", sw=P.OUTLINE_THIN)
    body += ellipse(1195, Y.y(600), 16, 10, "#e0a44a", sw=3)
    body += line(1195, Y.y(570), 1195, Y.y(552), sw=4)
    body += _tree(1350, 282, 0.9)
    return body


def _glass_window(left, bottom, right, top, glow=False, box=True):
    """A closed window: glass, cross bars, a shine and a flower box."""
    w = right - left
    h = top - bottom
    body = _yrect(left - 8, bottom - 8, right + 8, top + 8, WINDOW_FRAME, sw=P.OUTLINE_THIN + 1)
    body += _yrect(left, bottom, right, top, "url(#glow)" if glow else P.GLASS, sw=P.OUTLINE_THIN)
    cx = left + w / 2
    cy = bottom + h / 2
    body += line(cx, Y.y(top), cx, Y.y(bottom), sw=5, colour=WINDOW_FRAME)
    body += line(left, Y.y(cy), right, Y.y(cy), sw=5, colour=WINDOW_FRAME)
    body += path(
        f"M{f(left + 8)},{f(Y.y(top - 10))} l{f(w * 0.18)},0 l{f(-(w * 0.18))},{f(h * 0.3)} Z",
        P.GLASS_SHINE,
        sw=0,
        extra='opacity="0.8"',
    )
    if box:
        body += _yrect(left - 6, bottom - 26, right + 6, bottom - 8, P.WOOD, sw=P.OUTLINE_THIN, rx=4)
        for i in range(4):
            fx = left + (i + 0.5) * w / 4
            body += circle(fx, Y.y(bottom - 6), 7, [P.MEDICAL_RED, P.FIRE_YELLOW][i % 2], sw=2)
    return body


def _open_window(left, bottom, right, top):
    """An opening into the burning room: dark inside, warm glow from below,
    curtains pulled aside. The people appear in front of this."""
    w = right - left
    body = _yrect(left, bottom, right, top, "url(#inside)", sw=0)
    # curtains in the upper corners
    body += path(
        f"M{f(left)},{f(Y.y(top))} l{f(w * 0.3)},0 q{f(-(w * 0.05))},{f(50)} {f(-(w * 0.3))},{f(90)} Z",
        P.MEDICAL_RED,
        sw=P.OUTLINE_THIN,
    )
    body += path(
        f"M{f(right)},{f(Y.y(top))} l{f(-(w * 0.3))},0 q{f(w * 0.05)},{f(50)} {f(w * 0.3)},{f(90)} Z",
        P.MEDICAL_RED,
        sw=P.OUTLINE_THIN,
    )
    # frame around the opening, drawn as a thick outlined border
    body += (
        f'<rect x="{f(left - 5)}" y="{f(Y.y(top + 5))}" width="{f(w + 10)}" '
        f'height="{f(top - bottom + 10)}" fill="none" stroke="{OUT}" stroke-width="14"/>'
        f'<rect x="{f(left - 5)}" y="{f(Y.y(top + 5))}" width="{f(w + 10)}" '
        f'height="{f(top - bottom + 10)}" fill="none" stroke="{WINDOW_FRAME}" stroke-width="8"/>'
    )
    # sill ledge just under the opening
    body += _yrect(left - 14, bottom - 14, right + 14, bottom - 4, "#e9e2d6", sw=P.OUTLINE_THIN, rx=3)
    return body


def _left_house():
    body = _yrect(25, 280, 354, 670, P.BRICK)
    # brick hints
    for row, yy in enumerate(range(300, 660, 44)):
        for xx in range(45 + (row % 2) * 30, 340, 92):
            body += _yrect(xx, yy, xx + 34, yy + 12, "#c4603f", sw=0, rx=3)
    body += _yrect(70, 700, 104, 760, P.BRICK, sw=P.OUTLINE_THIN + 1)
    body += path(
        f"M8,{Y.y(664)} L190,{Y.y(758)} L372,{Y.y(664)} Z", P.ROOF
    )
    body += path(f"M40,{Y.y(676)} L190,{Y.y(744)} L340,{Y.y(676)} Z", "#a85c48", sw=0)
    body += _glass_window(64, 505, 170, 640)
    body += _yrect(72, 280, 152, 412, P.FIRE_RED, rx=8)  # door
    body += circle(138, Y.y(340), 5, P.FIRE_YELLOW, sw=2)
    body += _yrect(62, 412, 162, 426, P.ROOF, sw=P.OUTLINE_THIN)
    body += _glass_window(200, 318, 320, 404, glow=True, box=False)
    return body


def _main_block():
    body = _yrect(354, 280, 905, 742, P.WALL)
    body += _yrect(346, 732, 913, 752, "#e7cfa6", rx=4)
    body += _yrect(354, 404, 905, 414, "#ecd5ae", sw=0)
    body += _yrect(354, 548, 905, 556, "#ecd5ae", sw=0)
    # first floor: the fires start behind these windows
    for left in (384, 520, 656, 790):
        body += _glass_window(left, 432, left + 90, 528, glow=True)
    # top floor, closed window beside the open ones
    body += _glass_window(782, 588, 878, 708)
    # ground floor: shop with awning, door and a window
    body += _glass_window(384, 300, 560, 380, glow=True, box=False)
    stripes = "".join(
        _yrect(376 + i * 24, 384, 400 + i * 24, 402, [P.FIRE_RED, "#ffffff"][i % 2], sw=0)
        for i in range(8)
    )
    body += stripes + _yrect(376, 384, 568, 402, "none", sw=P.OUTLINE_THIN)
    body += _yrect(604, 280, 690, 398, P.UNIFORM_NAVY, rx=8)
    body += line(647, Y.y(392), 647, Y.y(282), sw=P.OUTLINE_THIN)
    body += circle(636, Y.y(340), 5, P.FIRE_YELLOW, sw=2)
    body += circle(658, Y.y(340), 5, P.FIRE_YELLOW, sw=2)
    body += _glass_window(728, 300, 880, 380, box=False)
    for left, bottom, right, top in OPEN_WINDOWS:
        body += _open_window(left, bottom, right, top)
    return body


def _street():
    body = _yrect(LEFT - 10, 250, RIGHT + 10, 282, SIDEWALK, sw=P.OUTLINE_THIN)
    for xx in range(20 - 80 * 5, RIGHT, 80):
        body += line(xx, Y.y(281), xx - 12, Y.y(251), sw=2, colour=SIDEWALK_DARK)
    body += _yrect(LEFT - 10, 110, RIGHT + 10, 250, P.ROAD, sw=P.OUTLINE_THIN)
    for xx in range(10 - 110 * 4, RIGHT, 110):
        body += _yrect(xx, 174, xx + 60, 184, P.ROAD_LINE, sw=0, rx=4)
    body += _yrect(LEFT - 10, 96, RIGHT + 10, 110, "#ebe6dc", sw=P.OUTLINE_THIN)
    body += _yrect(LEFT - 10, -10, RIGHT + 10, 96, SIDEWALK, sw=0)
    for xx in range(0 - 96 * 4, RIGHT, 96):
        body += line(xx, Y.y(95), xx + 20, Y.y(0), sw=2, colour=SIDEWALK_DARK)
    # a hydrant and bushes on the near pavement
    hx = 940
    body += _yrect(hx - 16, 40, hx + 16, 96, P.FIRE_RED, rx=6)
    body += path(
        f"M{hx - 20},{Y.y(96)} a20,18 0 0 1 40,0 Z", P.FIRE_RED_DARK, sw=P.OUTLINE_THIN + 1
    )
    body += _yrect(hx - 26, 62, hx + 26, 74, P.FIRE_RED, sw=P.OUTLINE_THIN, rx=4)
    body += _yrect(hx - 22, 30, hx + 22, 42, P.FIRE_RED_DARK, sw=P.OUTLINE_THIN, rx=3)
    for bx, by, r in ((40, 60, 34), (78, 46, 26), (990, 40, 30), (-240, 56, 32), (-200, 44, 24),
                      (1220, 50, 30), (1256, 40, 22)):
        body += circle(bx, Y.y(by), r, P.GRASS, sw=P.OUTLINE_THIN)
    return body


def background():
    defs = (
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.SKY}"/><stop offset="1" stop-color="#d4f1ff"/>'
        "</linearGradient>"
        '<linearGradient id="inside" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{WINDOW_DARK}"/><stop offset="0.6" stop-color="#7a3a2e"/>'
        f'<stop offset="1" stop-color="{P.FIRE_ORANGE}"/></linearGradient>'
        '<linearGradient id="glow" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.GLASS}"/><stop offset="0.55" stop-color="{GLOW}"/>'
        f'<stop offset="1" stop-color="{P.FIRE_ORANGE}"/></linearGradient>'
    )
    body = _sky() + _smoke() + _distance() + _neighbours() + _street() + _left_house()
    body += _main_block() + _soot() + _smoke_front()
    return svg(WIDE_W, H, widened(body), defs)


# --- barrier: standing, cracking, broken -----------------------------------

BW, BH = 220, 140


def _board(cx, cy, w, h, angle, cracked=False):
    stripes = "".join(
        f'<rect x="{f(-w / 2 + i * w / 6)}" y="{f(-h / 2)}" width="{f(w / 12)}" height="{f(h)}" '
        f'fill="{P.FIRE_RED}" transform="skewX(-25)"/>'
        for i in range(6)
    )
    clip_id = f"b{int(cx)}{int(cy)}{int(angle)}"
    crack = ""
    if cracked:
        crack = path(
            f"M0,{f(-h / 2)} l-6,10 l9,8 l-7,10 l6,{f(h - 28)}", "none", sw=P.OUTLINE_THIN
        )
    return (
        f'<g transform="translate({f(cx)},{f(cy)}) rotate({f(angle)})">'
        f'<clipPath id="{clip_id}"><rect x="{f(-w / 2)}" y="{f(-h / 2)}" width="{f(w)}" '
        f'height="{f(h)}" rx="6"/></clipPath>'
        f'<rect x="{f(-w / 2)}" y="{f(-h / 2)}" width="{f(w)}" height="{f(h)}" rx="6" fill="#ffffff"/>'
        f'<g clip-path="url(#{clip_id})">{stripes}</g>'
        f'<rect x="{f(-w / 2)}" y="{f(-h / 2)}" width="{f(w)}" height="{f(h)}" rx="6" fill="none" '
        f"{stroke()}/>{crack}</g>"
    )


def _leg(x, top, bottom, spread, angle=0):
    return (
        f'<g transform="rotate({f(angle)} {f(x)} {f(bottom)})">'
        + line(x, top, x - spread, bottom, sw=14, colour=OUT)
        + line(x, top, x + spread, bottom, sw=14, colour=OUT)
        + line(x, top, x - spread, bottom, sw=8, colour=P.CHROME)
        + line(x, top, x + spread, bottom, sw=8, colour=P.CHROME)
        + "</g>"
    )


def _lamp(x, y, lit=True):
    return (
        rect(x - 6, y, 12, 10, P.TYRE, sw=P.OUTLINE_THIN)
        + circle(x, y - 8, 12, P.FIRE_YELLOW if lit else "#c9a640", sw=P.OUTLINE_THIN)
        + (circle(x - 4, y - 12, 4, "#fffbe0", sw=0) if lit else "")
    )


def barrier(frame):
    body = ""
    if frame == 1:
        body += ellipse(110, 132, 90, 6, P.SHADOW, sw=0)
        body += _leg(52, 62, 132, 22) + _leg(168, 62, 132, 22)
        body += _board(110, 60, 196, 44, 0)
        body += _lamp(52, 24) + _lamp(168, 24)
    elif frame == 2:
        body += ellipse(110, 132, 94, 6, P.SHADOW, sw=0)
        body += _leg(48, 70, 132, 22, -12) + _leg(172, 70, 132, 22, 10)
        body += _board(62, 70, 100, 44, 14, cracked=True)
        body += _board(160, 66, 100, 44, -16)
        body += _lamp(40, 34, lit=False) + _lamp(182, 26)
        for sx, sy, a in ((108, 30, 20), (118, 40, -30), (100, 44, 60)):
            body += f'<rect x="{sx}" y="{sy}" width="10" height="5" fill="{P.FIRE_RED}" transform="rotate({a} {sx} {sy})" {stroke(2)}/>'
    else:
        body += ellipse(110, 132, 100, 6, P.SHADOW, sw=0)
        body += _board(58, 116, 104, 34, 8, cracked=True)
        body += _board(168, 112, 100, 34, -14, cracked=True)
        body += line(20, 132, 90, 128, sw=12, colour=OUT) + line(20, 132, 90, 128, sw=6, colour=P.CHROME)
        body += line(140, 132, 206, 124, sw=12, colour=OUT) + line(140, 132, 206, 124, sw=6, colour=P.CHROME)
        body += _lamp(110, 112, lit=False)
        for sx, sy, a in ((30, 70, 30), (190, 60, -20), (120, 52, 70), (84, 80, -50)):
            body += f'<rect x="{sx}" y="{sy}" width="12" height="6" fill="#ffffff" transform="rotate({a} {sx} {sy})" {stroke(2)}/>'
    return svg(BW, BH, body)


# --- outside fires ---------------------------------------------------------


def fire(kind, frame):
    w, h, tongues, seed = FIRE_SHAPES[kind]
    phase = frame * 2.3
    body = ellipse(w / 2, h - 5, w * 0.42, 5, "#ff5a1f", sw=0, extra='opacity="0.55"')
    if kind == 6:
        # a smoky fire: a puff rising above the flames
        body += circle(w * 0.5 + 6 * (frame - 2), 20 - 3 * frame, 16, P.SMOKE, sw=0, extra='opacity="0.8"')
        body += circle(w * 0.36, 30, 12, P.SMOKE, sw=0, extra='opacity="0.8"')
        body += flame(w / 2, h - 2, w * 0.94, h * 0.76, tongues, seed, phase)
    else:
        body += flame(w / 2, h - 2, w * 0.94, h * 0.97, tongues, seed, phase)
    # sparks that jump between frames
    for i in range(2):
        sx = w * (0.2 + 0.6 * ((frame * 0.37 + i * 0.5) % 1))
        sy = h * (0.12 + 0.2 * ((frame * 0.53 + i * 0.3) % 1))
        body += circle(sx, sy, 3.5, P.FIRE_YELLOW, sw=1.5)
    return svg(w, h, body)


def pictures():
    pics = {"UI/put_down_fire/firefighting_bg_ipad_1.jpg": background()}
    for frame in (1, 2, 3):
        pics[f"UI/put_down_fire/barrier_{frame}.png"] = barrier(frame)
    for kind, frames in FIRE_FRAMES.items():
        for frame in range(1, frames + 1):
            pics[f"UI/put_down_fire/fire_{kind}_{frame}.png"] = fire(kind, frame)
    return pics
