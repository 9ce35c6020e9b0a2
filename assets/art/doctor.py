"""The doctor's room: hospital background, the tool strip, the child in the
bed with the overlay pictures of its injuries, the nine tools and the picture
tooltips.

The scene lays the overlays at fixed points of the content layer and the
patient picture centred at PATIENT, so every overlay here is drawn centred on
its point and the child is drawn so the matching feature lies under it."""

from art import doc_child as C
from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art.common.game_tables import TABLES
from art.fx_svg import OUT, circle, ellipse, f, line, path, rect, stroke, svg

W, H = 1027, 768

PATIENT = TABLES["patientPosition"]
PATIENT_W, PATIENT_H = 520, 600
PATIENT_ORIGIN = (PATIENT[0] - PATIENT_W / 2, PATIENT[1] - PATIENT_H / 2)
FACE = (529.0, 480.0)  # midway between the eyes, content coordinates

# Overlay points of the scene (content coordinates).
EYE1, EYE2 = TABLES["eye1Position"], TABLES["eye2Position"]
BRUISED, BRUISE = TABLES["bruisedPosition"], TABLES["bruisePosition"]
SCAR, STAB = TABLES["scarPosition"], TABLES["stabPosition"]
XRAY_SPOT = TABLES["xrayToolPosition"]
MOUTHS = {kind: TABLES["mouthPositions"][kind - 1] for kind in (1, 2)}
THERMOMETER_AT = TABLES["thermometerPositions"][0]
PLIERS_AT = TABLES["pliersPosition"]

STRIP_H = 128
GAUZE = "#ffffff"
XRAY_DARK = "#1f3350"
XRAY_BONE = "#e8f3ff"
GLASS_BOTTLE = "#c77a3a"


def _pen_at(point, width, height):
    """A face-unit pen for a picture of the given size centred on `point`."""
    ax = width / 2 + (FACE[0] - point[0])
    ay = height / 2 - (FACE[1] - point[1])
    return C.Pen(ax, ay, 1.0)


def _fu(point):
    """Content point to face units."""
    return point[0] - FACE[0], point[1] - FACE[1]


# --- room ------------------------------------------------------------------


def _ward_sides(Y):
    """What a wide screen shows beside the room's band: a cupboard of first
    aid on the left, a chair and a tall plant on the right."""
    body = rect(-290, Y(520), 190, 350, "#ffffff", rx=12)
    body += rect(-270, Y(500), 150, 150, "#e4f4ef", rx=8, sw=P.OUTLINE_THIN)
    body += rect(-270, Y(330), 150, 140, "#e4f4ef", rx=8, sw=P.OUTLINE_THIN)
    body += line(-195, Y(500), -195, Y(350), sw=P.OUTLINE_THIN)
    for x, y, colour in ((-250, 470, P.MEDICAL_RED), (-222, 470, P.UI_BLUE), (-170, 470, P.FIRE_YELLOW),
                         (-140, 470, P.UI_GREEN)):
        body += rect(x, Y(y), 20, 34, colour, rx=4, sw=3)
    body += circle(-195, Y(600), 34, "#ffffff")
    body += rect(-205, Y(622), 20, 44, P.MEDICAL_RED, sw=0)
    body += rect(-217, Y(610), 44, 20, P.MEDICAL_RED, sw=0)
    body += rect(1090, Y(300), 150, 24, P.UI_BLUE, rx=8, sw=P.OUTLINE_THIN)
    body += rect(1100, Y(420), 130, 120, P.UI_BLUE, rx=20, sw=P.OUTLINE_THIN)
    body += line(1105, Y(276), 1105, Y(180), sw=8) + line(1225, Y(276), 1225, Y(180), sw=8)
    body += rect(1270, Y(260), 70, 80, P.WOOD, rx=8)
    for dx, dy, r in ((0, 0, 34), (-24, 34, 26), (26, 40, 26), (0, 76, 28), (-10, 112, 20)):
        body += circle(1305 + dx, Y(290 + dy), r, P.GRASS)
    return body


def hospital_bg():
    Y = lambda y: H - y  # noqa: E731 - tiny y-up helper
    body = rect(LEFT, 0, WIDE_W, H, P.HOSPITAL_MINT, sw=0)
    body += rect(LEFT, Y(250), WIDE_W, 90, "#a9e3d2", sw=0)
    body += line(LEFT, Y(250), RIGHT, Y(250), sw=P.OUTLINE_THIN)
    body += rect(LEFT, Y(170), WIDE_W, 170, "#eef3f6", sw=0)
    for x in range(-40 - 90 * 4, RIGHT + 90, 90):
        body += line(x, Y(170), x - 60, H, sw=2, colour="#d3dde4")
    body += line(LEFT, Y(170), RIGHT, Y(170), sw=P.OUTLINE_THIN)
    body += _ward_sides(Y)
    # window with sky
    body += rect(70, Y(690), 220, 250, P.SKY, rx=10)
    body += ellipse(140, Y(620), 40, 16, "#ffffff", sw=0)
    body += ellipse(230, Y(560), 34, 14, "#ffffff", sw=0)
    body += line(180, Y(690), 180, Y(440), sw=8, colour="#ffffff")
    body += line(70, Y(565), 290, Y(565), sw=8, colour="#ffffff")
    body += rect(70, Y(690), 220, 250, "none", rx=10)
    for x0, sgn in ((48, 1), (292, -1)):
        body += path(
            f"M{x0},{Y(710)} l{sgn * 50},0 q{-sgn * 10},120 {sgn * 10},270 l{-sgn * 60},0 Z",
            P.UI_BLUE,
        )
    body += rect(40, Y(716), 260, 14, P.CHROME, rx=6, sw=P.OUTLINE_THIN)
    # red cross sign
    body += circle(720, Y(660), 40, "#ffffff")
    body += rect(709, Y(687), 22, 54, P.MEDICAL_RED, sw=0)
    body += rect(693, Y(671), 54, 22, P.MEDICAL_RED, sw=0)
    # clock and heart monitor on the right
    body += circle(880, Y(650), 48, "#ffffff")
    body += line(880, Y(650), 880, Y(680), sw=5) + line(880, Y(650), 902, Y(640), sw=5)
    body += rect(820, Y(520), 150, 110, P.CHROME_DARK, rx=14)
    body += rect(834, Y(506), 122, 82, XRAY_DARK, rx=8, sw=P.OUTLINE_THIN)
    body += path(
        f"M840,{Y(465)} l30,0 l10,-24 l14,46 l12,-34 l8,12 l30,0", "none", sw=4,
    ).replace(f'stroke="{OUT}"', f'stroke="{P.UI_GREEN}"')
    body += line(895, Y(410), 895, Y(190), sw=10) + line(895, Y(410), 895, Y(190), sw=5, colour=P.CHROME)
    body += line(850, Y(180), 940, Y(180), sw=10) + line(850, Y(180), 940, Y(180), sw=5, colour=P.CHROME)
    # plant on the left
    body += rect(100, Y(260), 70, 80, P.WOOD, rx=8)
    for dx, dy, r in ((0, 0, 34), (-26, 20, 26), (28, 22, 26), (0, 48, 24)):
        body += circle(135 + dx, Y(290 + dy), r, P.GRASS)
    # bed: headboard, pillow, frame
    body += rect(290, Y(580), 480, 330, "#ffffff", rx=40)
    body += rect(308, Y(560), 444, 290, P.WATER_LIGHT, rx=30, sw=P.OUTLINE_THIN)
    body += ellipse(529, Y(470), 200, 70, "#ffffff")
    body += rect(220, Y(300), 620, 150, "#ffffff", rx=20)
    body += rect(220, Y(200), 620, 40, P.UI_BLUE, rx=12, sw=P.OUTLINE_THIN)
    return svg(WIDE_W, H, widened(body))


def tool_table():
    """Stretched sideways to the screen's width: drawn in bands that run its
    whole length, so the stretch changes no angle and no roundness."""
    body = rect(0, 0, W, STRIP_H, "#dfe9f1", sw=0)
    for y in (44, 66, 88):
        body += line(-10, y, W + 10, y, sw=2, colour="#cdd9e3")
    body += rect(-10, 0, W + 20, 22, "#ffffff", sw=P.OUTLINE_THIN)
    body += rect(-10, STRIP_H - 22, W + 20, 30, P.UI_BLUE, sw=P.OUTLINE_THIN)
    body += line(-10, STRIP_H - 14, W + 10, STRIP_H - 14, sw=3, colour="#7fb6f2")
    return svg(W, STRIP_H, body)


# --- the patient and its overlays --------------------------------------------


def hospital_child(kind):
    pen = C.Pen(FACE[0] - PATIENT_ORIGIN[0], PATIENT_H - (FACE[1] - PATIENT_ORIGIN[1]), 1.0)
    return svg(PATIENT_W, PATIENT_H, C.sitting(pen, kind))


def hospital_mouth(kind):
    w, h = 84, 68
    point = MOUTHS[kind]
    pen = _pen_at(point, w, h)
    u, v = C.MOUTH[kind]
    body = pen.ellipse(u, v, 40, 30, P.SKIN, sw=0)
    body += pen.ellipse(u, v, 28, 23, "#7a2430")
    body += pen.path(
        f"M{u - 18},{v - 11} Q{u},{v + 2} {u + 18},{v - 11} Q{u},{v - 24} {u - 18},{v - 11} Z",
        "#ff7b8a", sw=0,
    )
    body += f'<path d="{pen.d(f"M{u - 15},{v + 16} L{u + 15},{v + 16}")}" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
    return svg(w, h, body)


def bloodshot_eye(point):
    w, h = 84, 88
    pen = _pen_at(point, w, h)
    u, v = _fu(point)
    body = pen.ellipse(u, v, 38, 40, P.SKIN, sw=0)
    body += pen.ellipse(u, v - 2, 36, 38, "#ff9c9c", sw=0, extra='opacity="0.6"')
    body += pen.ellipse(u, v, C.EYE_RX, C.EYE_RY, "#ffe1e1")
    body += pen.circle(u + 3, v - 6, 15, C.PUPIL, sw=0)
    for a, b, c, d in ((-24, -4, -12, -2), (-22, -14, -12, -10), (24, -2, 14, -6), (20, -16, 12, -12)):
        body += (
            f'<path d="{pen.d(f"M{u + a},{v + b} L{u + c},{v + d}")}" stroke="{P.MEDICAL_RED}" '
            'stroke-width="2.5" stroke-linecap="round"/>'
        )
    # a heavy, sore upper lid
    body += pen.path(
        f"M{u - 31},{v + 4} Q{u},{v + 44} {u + 31},{v + 4} Q{u},{v + 20} {u - 31},{v + 4} Z",
        "#f5a3a0",
    )
    body += pen.ellipse(u + 9, v - 6, 5, 5, "#ffffff", sw=0)
    return svg(w, h, body)


def bruised():
    """A bump on the forehead."""
    w, h = 62, 50
    body = ellipse(31, 27, 26, 19, P.BRUISE)
    body += ellipse(31, 30, 16, 11, "#a98ee6", sw=0)
    body += ellipse(24, 21, 7, 4, "#ffffff", sw=0, extra='opacity="0.7"')
    return svg(w, h, body)


def bruise():
    """A bruise on the cheek."""
    w, h = 60, 46
    body = path(
        "M10,24 C8,10 24,4 34,8 C46,4 56,14 52,26 C56,38 40,44 30,40 C18,44 8,36 10,24 Z",
        P.BRUISE, sw=P.OUTLINE_THIN, extra='opacity="0.9"',
    )
    body += ellipse(30, 24, 12, 8, "#a98ee6", sw=0)
    return svg(w, h, body)


def scar():
    """Scratches on the cheek."""
    w, h = 66, 44
    body = ""
    for dy in (-10, 0, 10):
        d = f"M10,{24 + dy} Q33,{14 + dy} 56,{22 + dy}"
        body += f'<path d="{d}" fill="none" stroke="{P.OUTLINE}" stroke-width="8" stroke-linecap="round"/>'
        body += f'<path d="{d}" fill="none" stroke="{P.MEDICAL_RED}" stroke-width="4" stroke-linecap="round"/>'
    return svg(w, h, body)


def stab():
    """A splinter stuck in the palm."""
    w, h = 62, 52
    body = ellipse(31, 34, 14, 9, "#ff8080", sw=0, extra='opacity="0.8"')
    body += path("M26,36 L50,8 L56,12 L34,40 Z", P.WOOD, sw=P.OUTLINE_THIN)
    body += circle(29, 37, 5, P.MEDICAL_RED, sw=2)
    return svg(w, h, body)


def _arm_xray(w, h, crack):
    """The upper arm seen through the x-ray, bone and (once found) its crack."""
    body = rect(4, 4, w - 8, h - 8, XRAY_DARK, rx=14)
    cx = w / 2
    bone = (
        f"M{cx - 9},{16} L{cx + 9},{16} L{cx + 7},{h - 16} L{cx - 7},{h - 16} Z"
    )
    body += path(bone, XRAY_BONE, sw=0)
    body += ellipse(cx, 18, 15, 10, XRAY_BONE, sw=0) + ellipse(cx, h - 18, 14, 9, XRAY_BONE, sw=0)
    body += rect(cx - 26, 10, 52, h - 20, "none", rx=24, sw=2, extra='opacity="0.4"').replace(
        f'stroke="{OUT}"', 'stroke="#9fdcf5"'
    )
    if crack:
        body += path(
            f"M{cx - 12},{h / 2 - 6} L{cx - 3},{h / 2 + 2} L{cx + 2},{h / 2 - 6} L{cx + 12},{h / 2 + 4}",
            "none", sw=4,
        ).replace(f'stroke="{OUT}"', f'stroke="{P.MEDICAL_RED}"')
        body += circle(cx, h / 2, 24, "none", sw=4, extra='stroke-dasharray="6 5"').replace(
            f'stroke="{OUT}"', f'stroke="{P.FIRE_YELLOW}"'
        )
    return body


def x_ray_spot():
    """The spot the x-ray finds (and the bandage covers): the cracked bone."""
    w, h = 80, 100
    return svg(w, h, _arm_xray(w, h, crack=True))


def x_ray_scan():
    """The scanner's screen laid over the arm while it looks."""
    w, h = 140, 160
    body = rect(6, 6, w - 12, h - 12, P.CHROME, rx=18)
    body += f'<g transform="translate(30,24)">{_arm_xray(80, 100, crack=False)}</g>'
    body += rect(30, 70, 80, 8, P.UI_GREEN, sw=0, extra='opacity="0.7"')
    body += circle(w / 2, h - 20, 7, P.UI_GREEN, sw=P.OUTLINE_THIN)
    return svg(w, h, body)


# --- tools -----------------------------------------------------------------


def _ice_bag():
    w, h = 120, 100
    body = path(
        "M22,44 C10,66 24,92 60,92 C96,92 110,66 98,44 C90,30 74,28 66,22 L54,22 C46,28 30,30 22,44 Z",
        P.WATER,
    )
    body += ellipse(44, 58, 12, 8, P.WATER_LIGHT, sw=0)
    for x, y in ((50, 72), (70, 66), (62, 82)):
        body += rect(x - 8, y - 8, 16, 16, "#eaf8ff", rx=4, sw=2, extra='transform="rotate(20 %d %d)"' % (x, y))
    body += rect(46, 8, 28, 18, P.MEDICAL_RED, rx=6)
    return w, h, body


# The medicine lies in a holder wider than the bottle: the capsule's holder
# comes next, and the scene lays the capsule at a fixed point from the
# holder's corner; this width puts that point over the mouth (see _capsule).
MEDICINE_W, MEDICINE_H = 146, 122
BOTTLE_W = 86


def _medicine(open_):
    body = path("M18,52 C18,40 28,36 32,30 L54,30 C58,36 68,40 68,52 L68,108 C68,114 64,118 58,118 L28,118 C22,118 18,114 18,108 Z", GLASS_BOTTLE)
    body += rect(24, 66, 38, 34, "#ffffff", rx=4, sw=P.OUTLINE_THIN)
    body += rect(38, 72, 10, 22, P.MEDICAL_RED, sw=0) + rect(32, 78, 22, 10, P.MEDICAL_RED, sw=0)
    body += ellipse(28, 56, 5, 10, "#e9a36a", sw=0)
    if open_:
        body += rect(34, 22, 18, 10, GLASS_BOTTLE, rx=3, sw=P.OUTLINE_THIN)
        body += ellipse(43, 22, 9, 3, "#7a2430", sw=2)
        body += path("M54,6 L74,6 L72,24 L58,24 Z", P.MEDICAL_RED, sw=P.OUTLINE_THIN, extra='transform="rotate(25 64 15)"')
    else:
        body += rect(30, 10, 26, 22, P.MEDICAL_RED, rx=5)
        body += line(36, 14, 36, 28, sw=2) + line(43, 14, 43, 28, sw=2) + line(50, 14, 50, 28, sw=2)
    # centred, so it tips about its middle when it pours
    body = f'<g transform="translate({f((MEDICINE_W - BOTTLE_W) / 2)},0)">{body}</g>'
    return MEDICINE_W, MEDICINE_H, body


def _capsule_pill(cx, cy, angle, scale=1.0):
    return (
        f'<g transform="translate({cx},{cy}) rotate({angle}) scale({scale})">'
        f'<path d="M0,-14 L-20,-14 A14,14 0 0 0 -20,14 L0,14 Z" fill="{P.MEDICAL_RED}" {stroke(P.OUTLINE_THIN + 1)}/>'
        f'<path d="M0,-14 L20,-14 A14,14 0 0 1 20,14 L0,14 Z" fill="#ffffff" {stroke(P.OUTLINE_THIN + 1)}/>'
        f'<ellipse cx="-18" cy="-6" rx="8" ry="3" fill="#ffffff" opacity="0.6"/></g>'
    )


def _capsule_box():
    """The strip shows a little box of capsules."""
    w, h = 112, 92
    body = rect(10, 34, 92, 50, P.UI_CREAM, rx=10)
    body += rect(10, 34, 92, 16, P.UI_BLUE, rx=6, sw=P.OUTLINE_THIN)
    body += _capsule_pill(36, 28, -20, 0.8) + _capsule_pill(72, 22, 15, 0.8)
    body += rect(46, 58, 8, 20, P.MEDICAL_RED, sw=0) + rect(40, 64, 20, 8, P.MEDICAL_RED, sw=0)
    return w, h, body


# The scene drops the capsule from a point fixed relative to its holder's
# lower-left corner, (190, 340) with the strip at rest: the holder's place
# (after the ice bag and the medicine) gives x, and the picture's height and
# the pill drawn low in it bring the pill over the mouth, from where it falls
# 50 units into it. Held, the pill shows just below the finger.
CAPSULE_W, CAPSULE_H = 112, 128
CAPSULE_PILL_BELOW_CENTRE = 36


def _capsule():
    return CAPSULE_W, CAPSULE_H, _capsule_pill(CAPSULE_W / 2, CAPSULE_H / 2 + CAPSULE_PILL_BELOW_CENTRE, 0)


def _thermometer():
    """Lies diagonally; its sensor end (top right) goes into the mouth."""
    w, h = 132, 104
    tip_x, tip_y = w / 2 + (MOUTHS[1][0] - THERMOMETER_AT[0]), h / 2 - (MOUTHS[1][1] - THERMOMETER_AT[1])
    body = (
        f'<g transform="translate({f(tip_x)},{f(tip_y)}) rotate(141)">'
        f'<rect x="0" y="-9" width="120" height="18" rx="9" fill="#ffffff" {stroke(P.OUTLINE_THIN + 1)}/>'
        f'<rect x="4" y="-3" width="70" height="6" rx="3" fill="{P.MEDICAL_RED}"/>'
        f'<circle cx="4" cy="0" r="8" fill="{P.MEDICAL_RED}" {stroke(P.OUTLINE_THIN)}/>'
        f'<rect x="86" y="-11" width="34" height="22" rx="10" fill="{P.UI_BLUE}" {stroke(P.OUTLINE_THIN + 1)}/>'
        + "".join(f'<line x1="{x}" y1="-9" x2="{x}" y2="-3" {stroke(2)}/>' for x in range(20, 80, 12))
        + "</g>"
    )
    return w, h, body


def _eyewash_bottle_local(squeeze=False):
    """An eye-drop bottle drawn upright, its nozzle tip at (0, 0)."""
    pinch = 4 if squeeze else 0
    return (
        f'<path d="M-5,0 L5,0 L9,22 L-9,22 Z" fill="#ffffff" {stroke(P.OUTLINE_THIN)}/>'
        f'<path d="M-22,30 C-22,24 -16,22 -12,22 L12,22 C16,22 22,24 22,30 '
        f"L{22 - pinch},80 C{22 - pinch},88 16,92 10,92 L-10,92 C-16,92 {-22 + pinch},88 {-22 + pinch},80 Z\" "
        f'fill="{P.WATER_LIGHT}" {stroke(P.OUTLINE_THIN + 1)}/>'
        f'<rect x="-16" y="44" width="32" height="26" rx="4" fill="#ffffff" {stroke(2)}/>'
        f'<circle cx="0" cy="57" r="7" fill="{P.WATER}"/>'
    )


def _eyewash_tool():
    w, h = 64, 112
    # upright, nozzle up: the local drawing flipped
    body = f'<g transform="translate(32,112) scale(1,-1) translate(0,10)">{_eyewash_bottle_local()}</g>'
    body += rect(18, 8, 28, 8, P.UI_BLUE, rx=3, sw=P.OUTLINE_THIN)
    return w, h, body


# The squeezing bottle and its drop are laid at (x, 580) near each eye; both
# pictures share this canvas, the nozzle and the drop drawn left of centre so
# the drop lands on the eye 40 units left of x.
EYEWASH_W, EYEWASH_H = 120, 160
EYEWASH_TIP = (20, 100)  # SVG coordinates of the nozzle in that canvas


def _eyewash_squeeze():
    tx, ty = EYEWASH_TIP
    body = f'<g transform="translate({tx},{ty}) rotate(200)">{_eyewash_bottle_local(True)}</g>'
    return EYEWASH_W, EYEWASH_H, body


def _eyewash_drop():
    tx, ty = EYEWASH_TIP
    cy = ty + 10
    body = path(
        f"M{tx},{cy - 14} C{tx + 4},{cy - 6} {tx + 9},{cy} {tx + 9},{cy + 5} "
        f"A9,9 0 0 1 {tx - 9},{cy + 5} C{tx - 9},{cy} {tx - 4},{cy - 6} {tx},{cy - 14} Z",
        P.WATER, sw=P.OUTLINE_THIN,
    )
    body += ellipse(tx - 3, cy + 3, 2.5, 4, "#ffffff", sw=0)
    return EYEWASH_W, EYEWASH_H, body


def _x_ray_tool():
    """A hand-held scanner with a screen."""
    w, h = 122, 112
    body = rect(8, 8, 106, 74, P.CHROME, rx=16)
    body += rect(20, 18, 82, 54, XRAY_DARK, rx=8, sw=P.OUTLINE_THIN)
    body += rect(57, 26, 8, 38, XRAY_BONE, rx=4, sw=0)
    body += ellipse(61, 28, 9, 5, XRAY_BONE, sw=0) + ellipse(61, 62, 9, 5, XRAY_BONE, sw=0)
    body += rect(46, 80, 30, 28, P.UI_BLUE, rx=8)
    body += circle(96, 28, 5, P.UI_GREEN, sw=2)
    return w, h, body


def _pliers():
    """Tweezer-pliers lying with the jaws to the left; the jaw tip is where
    the splinter sits when the scene lays the picture at PLIERS_AT."""
    w, h = 132, 72
    tip_x = w / 2 + (STAB[0] - PLIERS_AT[0])
    tip_y = h / 2 - (STAB[1] - PLIERS_AT[1])
    body = path(
        f"M{f(tip_x)},{f(tip_y)} L{f(tip_x + 40)},{f(tip_y - 8)} L{f(tip_x + 52)},{f(tip_y - 2)} L{f(tip_x + 40)},{f(tip_y + 4)} Z",
        P.CHROME,
    )
    body += path(
        f"M{f(tip_x)},{f(tip_y)} L{f(tip_x + 40)},{f(tip_y + 10)} L{f(tip_x + 52)},{f(tip_y + 6)} L{f(tip_x + 40)},{f(tip_y - 1)} Z",
        P.CHROME_DARK,
    )
    body += circle(tip_x + 52, tip_y + 2, 6, P.CHROME, sw=P.OUTLINE_THIN)
    body += path(f"M{f(tip_x + 56)},{f(tip_y - 2)} Q{f(tip_x + 80)},{f(tip_y - 26)} 126,{f(tip_y - 28)} L128,{f(tip_y - 16)} Q{f(tip_x + 84)},{f(tip_y - 12)} {f(tip_x + 58)},{f(tip_y + 2)} Z", P.MEDICAL_RED)
    body += path(f"M{f(tip_x + 56)},{f(tip_y + 6)} Q{f(tip_x + 80)},{f(tip_y + 24)} 126,{f(tip_y + 30)} L126,{f(tip_y + 18)} Q{f(tip_x + 84)},{f(tip_y + 12)} {f(tip_x + 58)},{f(tip_y + 2)} Z", P.MEDICAL_RED)
    return w, h, body


def _bandage():
    """A gauze wrap: lies in the strip and stays wrapped round the arm."""
    w, h = 90, 70
    body = path("M8,16 Q40,6 72,16 L72,56 Q40,66 8,56 Z", GAUZE)
    for x in (20, 36, 52, 68):
        body += line(x - 10, 14, x, 60, sw=2.5, colour="#c8d3dc")
    # the loose end rolled up beside the wrap
    body += path("M70,22 L80,28 L80,48 L70,52 Z", GAUZE, sw=P.OUTLINE_THIN)
    body += ellipse(80, 38, 8, 12, GAUZE, sw=P.OUTLINE_THIN)
    body += ellipse(80, 38, 3, 5, "#c8d3dc", sw=0)
    body += rect(30, 29, 16, 11, P.CHROME, rx=3, sw=2)
    return w, h, body


def _band_aid():
    """The plaster sits 12 units below the picture's centre: the scene lays it
    a little above the scratches and the bruise."""
    w, h = 112, 76
    g = (
        f'<g transform="translate(56,50) rotate(-14)">'
        f'<rect x="-48" y="-16" width="96" height="32" rx="16" fill="#f6c28b" {stroke(P.OUTLINE_THIN + 1)}/>'
        f'<rect x="-16" y="-12" width="32" height="24" rx="5" fill="#fbe3c4" {stroke(2)}/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="1.8" fill="#c98c55"/>' for x in (-38, -30, 30, 38) for y in (-6, 6))
        + "</g>"
    )
    return w, h, g


TOOLS = {
    "ice_bag": _ice_bag,
    "medicine_1": lambda: _medicine(False),
    "medicine_2": lambda: _medicine(True),
    "capsule_1": _capsule_box,
    "capsule_2": _capsule,
    "thermometer": _thermometer,
    "eyewash_1": _eyewash_squeeze,
    "eyewash_2": _eyewash_tool,
    "eyewash_3": _eyewash_drop,
    "x_ray": _x_ray_tool,
    "pliers": _pliers,
    "bandage": _bandage,
    "band-aid": _band_aid,
}


# --- tooltips --------------------------------------------------------------

TIP_W, TIP_H = 250, 220


def _place(drawing, cx, cy, scale=1.0, angle=0):
    w, h, body = drawing
    return (
        f'<g transform="translate({f(cx)},{f(cy)}) rotate({angle}) scale({scale}) '
        f'translate({f(-w / 2)},{f(-h / 2)})">{body}</g>'
    )


def _tip_frame(inner):
    body = rect(6, 6, TIP_W - 12, TIP_H - 12, P.UI_CREAM, rx=30)
    body += inner
    return svg(TIP_W, TIP_H, body)


def _arrow(x1, y1, x2, y2):
    return (
        f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{P.UI_GREEN}" stroke-width="8" '
        'stroke-linecap="round" stroke-dasharray="2 14"/>'
        + circle(x2, y2, 8, P.UI_GREEN, sw=P.OUTLINE_THIN)
    )


def _mini_face(kind, cx, cy, scale, extra=""):
    pen = C.Pen(cx, cy, scale)
    return C.head(pen, kind) + C.mouth_closed(pen, kind) + extra


def _reading_face(cx, cy, hot):
    """A face for the thermometer's reading that is neither child's (both
    children see the same tooltip): flushed and frowning while hot, smiling
    once well."""
    body = circle(cx, cy, 42, P.SKIN)
    cheeks = "#ff8f8f" if hot else "#ffb3b3"
    for dx in (-22, 22):
        body += ellipse(cx + dx, cy + 12, 9, 6, cheeks, sw=0)
        body += circle(cx + dx * 0.6, cy - 6, 4.5, "#3b2a22", sw=0)
    mouth = f"M{cx - 14},{cy + 24} Q{cx},{cy + 14} {cx + 14},{cy + 24}" if hot else \
        f"M{cx - 14},{cy + 18} Q{cx},{cy + 30} {cx + 14},{cy + 18}"
    body += f'<path d="{mouth}" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
    return body


def tooltip(name):
    if name == "ice_bag":
        pen = C.Pen(150, 140, 0.42)
        inner = _mini_face(1, 150, 140, 0.42) + pen.ellipse(8, 21, 26, 19, P.BRUISE, sw=2)
        inner += _place(_ice_bag(), 80, 62, 0.7, -20) + _arrow(104, 80, 140, 118)
    elif name == "eyewash":
        inner = ellipse(125, 150, 70, 46, P.SKIN) + ellipse(125, 150, 36, 30, "#ffe1e1")
        inner += circle(128, 146, 15, C.PUPIL, sw=0)
        inner += _place(_eyewash_drop(), 145, 72, 1.2)
        inner += _place(_eyewash_squeeze(), 146, 40, 0.7)
    elif name == "pliers":
        inner = ellipse(110, 140, 62, 54, P.SKIN)
        inner += _place((62, 52, stab().split(">", 1)[1].rsplit("</svg>", 1)[0]), 100, 140, 1.3)
        inner += _place(_pliers(), 170, 80, 1.0)
        inner += _arrow(140, 110, 118, 128)
    elif name == "x_ray":
        inner = _place(_x_ray_tool(), 80, 70, 0.8)
        inner += _place((80, 100, _arm_xray(80, 100, crack=True)), 170, 128, 1.1)
        inner += _arrow(110, 90, 140, 112)
    elif name in ("thermometer_1", "thermometer_2"):
        hot = name.endswith("2")
        inner = _reading_face(150, 120, hot)
        level = 96 if hot else 54
        col = P.MEDICAL_RED if hot else P.UI_GREEN
        inner += rect(40, 60, 36, 130, "#ffffff", rx=18)
        inner += rect(50, 172 - level, 16, level, col, rx=8, sw=0)
        inner += circle(58, 172, 18, col)
        if hot:
            inner += path("M215,92 C224,106 226,114 218,120 C210,114 208,106 215,92 Z", P.WATER, sw=2)
            inner += _place(_flame_icon(), 205, 176, 0.9)
        else:
            inner += _place(_tick_icon(), 205, 176, 0.9)
    else:
        raise KeyError(name)
    return _tip_frame(inner)


def _flame_icon():
    d = "M20,44 C4,40 2,22 14,10 C14,20 20,22 22,14 C26,22 36,24 32,36 C30,42 26,44 20,44 Z"
    return 40, 48, path(d, P.FIRE_ORANGE, sw=P.OUTLINE_THIN)


def _tick_icon():
    return 44, 44, circle(22, 22, 19, P.UI_GREEN, sw=P.OUTLINE_THIN) + (
        '<path d="M12,22 L19,30 L32,14" fill="none" stroke="#ffffff" stroke-width="5" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
    )


def pictures():
    pics = {
        "UI/doctor/hospital_bg_ipad.jpg": hospital_bg(),
        "UI/doctor/tool_sub_table_ipad.jpg": tool_table(),
        "UI/doctor/bloodshot_eye_1.png": bloodshot_eye(EYE1),
        "UI/doctor/bloodshot_eye_2.png": bloodshot_eye(EYE2),
        "UI/doctor/bruised.png": bruised(),
        "UI/doctor/bruise.png": bruise(),
        "UI/doctor/scar.png": scar(),
        "UI/doctor/stab.png": stab(),
        "UI/doctor/x_ray_tool.png": x_ray_spot(),
        "UI/doctor/x_ray2_tool.png": x_ray_scan(),
    }
    for kind in (1, 2):
        pics[f"UI/doctor/hospital_child_{kind}.png"] = hospital_child(kind)
        pics[f"UI/doctor/hospital_child_{kind}_mouth.png"] = hospital_mouth(kind)
    for name, make in TOOLS.items():
        w, h, body = make()
        pics[f"UI/doctor/{name}.png"] = svg(w, h, body)
    for name in ("eyewash", "ice_bag", "pliers", "thermometer_1", "thermometer_2", "x_ray"):
        pics[f"UI/doctor/tooltip_{name}.png"] = tooltip(name)
    return pics
