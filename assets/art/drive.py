"""Pictures of the driving game: the road by day and by night, the street-lamp
frames that give the road its motion, the player's truck (seen from the
driver's seat, wheel in the middle), the props that come down the road and
the water gauge.

The road is drawn with one perspective so that the background, the lamp
frames and the paths the props take all agree: the road vanishes at
(513.5, 232) of the picture (y down), and a ground point X units to the side,
Z units ahead, lands at x = 513.5 + F*X/Z, y = 232 + F*CAM_H/Z. The road is 2
units wide with three lanes, which puts the lane centres where the props run.
"""

from art.common import palette as P
from art.ui_svg import crescent, doc, outline, text

W, H = 1027, 768
VX, VY = 513.5, 232.0
F = 898.0
CAM_H = 686.0 / F
LAMP_X = 1.28          # lamp posts stand just off the road edge
LAMP_SPACING = 3.0     # world units between two lamps on one side
LAMP_FRAMES = 3        # each frame moves the world LAMP_SPACING / 3 closer


def project(x, z):
    return VX + F * x / z, VY + F * CAM_H / z


# --- road backgrounds --------------------------------------------------------

def road_bg(day):
    sky_top, sky_low = ("#5ec4f2", "#d8f3ff") if day else (P.SKY_NIGHT, "#4a4f9a")
    grass, grass_dark = (P.GRASS, P.GRASS_DARK) if day else ("#2f6e3a", "#24562e")
    road = P.ROAD if day else "#3d4350"
    line = P.ROAD_LINE if day else "#d8dbe8"
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky_top}"/>'
            f'<stop offset="1" stop-color="{sky_low}"/></linearGradient>'
            f'<linearGradient id="ground" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{grass_dark}"/>'
            f'<stop offset="0.35" stop-color="{grass}"/></linearGradient>')
    body = f'<rect x="0" y="0" width="{W}" height="{VY + 2}" fill="url(#sky)"/>'
    if day:
        body += (f'<circle cx="850" cy="95" r="48" fill="{P.FIRE_YELLOW}" {outline(5)}/>'
                 f'<circle cx="836" cy="80" r="17" fill="#fff3b0" fill-opacity="0.7"/>')
        for cx, cy, s in ((180, 90, 1.0), (520, 60, 0.7), (700, 150, 0.6)):
            body += (f'<g transform="translate({cx},{cy}) scale({s})"><path d="M -70 20 a 30 30 0 0 1 20 -48 '
                     f'a 40 40 0 0 1 72 -10 a 32 32 0 0 1 50 28 a 24 24 0 0 1 -6 30 z" fill="#ffffff" '
                     f'{outline(5)}/></g>')
    else:
        body += f'<path d="{crescent(840, 100, 46, 862, 84, 40)}" fill="#fdf6c8" {outline(5)}/>'
        for i, (sx, sy) in enumerate(((90, 60), (200, 140), (330, 50), (450, 120), (600, 40), (700, 170),
                                      (960, 190), (980, 40), (150, 200), (560, 180), (400, 200), (260, 90))):
            r = 4 + (i % 3) * 2
            body += (f'<path d="M {sx} {sy - r * 2} L {sx + r * 0.5} {sy - r * 0.5} L {sx + r * 2} {sy} '
                     f'L {sx + r * 0.5} {sy + r * 0.5} L {sx} {sy + r * 2} L {sx - r * 0.5} {sy + r * 0.5} '
                     f'L {sx - r * 2} {sy} L {sx - r * 0.5} {sy - r * 0.5} z" fill="#fff3b0"/>')
    # far hills and a little town on the horizon
    hill = "#8fd16a" if day else "#31526a"
    hill2 = "#6fbf52" if day else "#263f57"
    body += (f'<path d="M -10 {VY} Q 120 150 260 {VY - 20} Q 380 170 470 {VY - 8} Q 600 140 760 {VY - 14} '
             f'Q 900 160 1040 {VY - 30} V {VY + 10} H -10 z" fill="{hill}" {outline(4)}/>')
    houses = ""
    for hx, hw, hh, roof in ((300, 40, 34, P.FIRE_RED), (348, 30, 26, P.UI_BLUE), (640, 36, 30, P.ROOF),
                             (684, 46, 40, P.FIRE_ORANGE)):
        wall = P.WALL if day else "#8b88a8"
        win = P.GLASS if day else P.FIRE_YELLOW
        top = VY - hh
        houses += (f'<rect x="{hx}" y="{top}" width="{hw}" height="{hh}" fill="{wall}" {outline(3)}/>'
                   f'<path d="M {hx - 5} {top} L {hx + hw / 2} {top - hw * 0.5} L {hx + hw + 5} {top} z" '
                   f'fill="{roof}" {outline(3)}/>'
                   f'<rect x="{hx + hw / 2 - 6}" y="{top + 8}" width="12" height="10" fill="{win}" {outline(2)}/>')
    body += houses
    body += (f'<path d="M -10 {VY + 4} Q 200 {VY - 30} 420 {VY + 2} H 610 Q 820 {VY - 34} 1040 {VY + 2} '
             f'V {VY + 14} H -10 z" fill="{hill2}" {outline(3)}/>')
    # ground with stripes that run to the vanishing point, for a sense of speed
    body += f'<rect x="-10" y="{VY}" width="{W + 20}" height="{H - VY + 10}" fill="url(#ground)"/>'
    for i, x in enumerate((-3.6, -2.8, -2.1, 2.1, 2.8, 3.6)):
        x1, y1 = project(x, 40)
        x2, y2 = project(x + (0.35 if x > 0 else -0.35), 0.9)
        x3, y3 = project(x, 0.9)
        body += (f'<path d="M {x1:.1f} {y1:.1f} L {x2:.1f} {y2:.1f} L {x3:.1f} {y3:.1f} z" '
                 f'fill="{grass_dark}" fill-opacity="0.35"/>')
    # the road: one triangle from the vanishing point, a kerb on both sides
    lx, ly = project(-1.12, 0.8)
    rx, ry = project(1.12, 0.8)
    body += (f'<path d="M {VX - 2} {VY} L {lx:.1f} {ly:.1f} L {rx:.1f} {ry:.1f} L {VX + 2} {VY} z" '
             f'fill="{P.CHROME}" fill-opacity="{1 if day else 0.6}" {outline(4)}/>')
    lx, ly = project(-1.0, 0.8)
    rx, ry = project(1.0, 0.8)
    body += (f'<path d="M {VX - 1} {VY} L {lx:.1f} {ly:.1f} L {rx:.1f} {ry:.1f} L {VX + 1} {VY} z" '
             f'fill="{road}" {outline(4)}/>')
    for side in (-1, 1):
        a = project(side * 0.93, 60)
        b = project(side * 0.93, 0.8)
        c = project(side * 0.86, 0.8)
        body += (f'<path d="M {a[0]:.1f} {a[1]:.1f} L {b[0]:.1f} {b[1]:.1f} L {c[0]:.1f} {c[1]:.1f} z" '
                 f'fill="{line}"/>')
    return doc(W, H, body, defs)


# --- street-lamp frames ----------------------------------------------------------

def lamp(x_side, z, night):
    """One lamp post at lateral position x_side, depth z, arm over the road."""
    bx, by = project(x_side, z)
    k = F / z / 100.0           # pixels per lamp unit (a lamp is 150 lamp units high)
    sw = max(1.2, min(6.0, 5.0 * k)) / k  # outline width in lamp units
    d = -1 if x_side > 0 else 1  # the arm reaches towards the road
    pole = P.CHROME_DARK if night else "#7d8a97"
    head = "#fff6b8" if night else "#eef4f8"
    g = f'<g transform="translate({bx:.1f},{by:.1f}) scale({k:.4f})">'
    if night:
        g += (f'<circle cx="{d * 34}" cy="-142" r="34" fill="url(#glow)"/>'
              f'<ellipse cx="{d * 34}" cy="0" rx="34" ry="8" fill="#ffe98a" fill-opacity="0.25"/>')
    g += (f'<rect x="-3" y="-150" width="6" height="150" fill="{pole}" stroke="{P.OUTLINE}" stroke-width="{sw:.2f}"/>'
          f'<path d="M 0 -146 Q 0 -158 {d * 14} -158 H {d * 34}" fill="none" stroke="{P.OUTLINE}" '
          f'stroke-width="{6 + sw:.2f}" stroke-linecap="round"/>'
          f'<path d="M 0 -146 Q 0 -158 {d * 14} -158 H {d * 34}" fill="none" stroke="{pole}" '
          f'stroke-width="6" stroke-linecap="round"/>'
          f'<path d="M {d * 24} -158 H {d * 44} L {d * 40} -147 H {d * 28} z" fill="{head}" '
          f'stroke="{P.OUTLINE}" stroke-width="{sw:.2f}" stroke-linejoin="round"/>'
          f'<rect x="-6" y="-8" width="12" height="8" rx="2" fill="{pole}" stroke="{P.OUTLINE}" '
          f'stroke-width="{sw:.2f}"/>')
    return g + "</g>"


def dash(x_side, z_near, z_far, colour):
    w = 0.045
    a = project(x_side - w, z_far)
    b = project(x_side + w, z_far)
    c = project(x_side + w, z_near)
    d = project(x_side - w, z_near)
    return (f'<path d="M {a[0]:.1f} {a[1]:.1f} L {b[0]:.1f} {b[1]:.1f} L {c[0]:.1f} {c[1]:.1f} '
            f'L {d[0]:.1f} {d[1]:.1f} z" fill="{colour}"/>')


def lamp_frame(index, night):
    """Frame `index` (1..3): lamps and lane dashes one third of a spacing
    closer than in the frame before, so 3 -> 1 continues the motion."""
    shift = (index - 1) * LAMP_SPACING / LAMP_FRAMES
    defs = ('<radialGradient id="glow"><stop offset="0" stop-color="#fff3b0" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ffe066" stop-opacity="0"/></radialGradient>') if night else ""
    items = []
    for k in range(0, 16):
        z = 1.0 + k * LAMP_SPACING - shift
        if z < 0.7:
            continue
        items.append((z + LAMP_SPACING / 2, "L", LAMP_X))
        items.append((z, "L", -LAMP_X))
        items.append((z, "D", 0))
    body = ""
    colour = P.ROAD_LINE if not night else "#d8dbe8"
    # the dashes lie on the road, the lamps stand above it: dashes first
    for z, kind, x in sorted(items, key=lambda t: -t[0]):
        if kind == "D" and z < 45:
            z_far = z + LAMP_SPACING * 0.45
            body += dash(-1 / 3, max(z, 0.5), z_far, colour) + dash(1 / 3, max(z, 0.5), z_far, colour)
    for z, kind, x in sorted(items, key=lambda t: -t[0]):
        if kind == "L" and z < 40:
            body += lamp(x, z, night)
    return doc(W, H, body, defs)


# --- the player's truck ------------------------------------------------------------

CAR_W, CAR_H = 820, 300   # 820 wide: the steering angle is 0 at the start position


def car():
    """The fire truck seen from the driver's seat: red bonnet with beacons,
    front tyres at the corners, the dashboard across the bottom. The
    steering wheel is a separate picture placed at the centre (410, 150)."""
    o = outline()
    body = ""
    for x in (20, 712):
        body += (f'<rect x="{x}" y="128" width="88" height="116" rx="22" fill="{P.TYRE}" {o}/>'
                 + "".join(f'<line x1="{x + 10}" y1="{y}" x2="{x + 78}" y2="{y}" stroke="#4a4a58" '
                           f'stroke-width="6" stroke-linecap="round"/>' for y in range(148, 236, 20)))
    # bonnet, narrowing towards the front
    body += (f'<path d="M 70 250 L 150 70 Q 162 44 190 44 H 630 Q 658 44 670 70 L 750 250 z" '
             f'fill="{P.FIRE_RED}" {o}/>'
             f'<path d="M 250 60 H 570 L 600 250 H 220 z" fill="{P.FIRE_RED_DARK}" fill-opacity="0.35"/>'
             f'<path d="M 175 80 Q 186 60 210 60 H 300 L 282 90 H 190 z" fill="#ffffff" fill-opacity="0.25"/>'
             f'<rect x="160" y="36" width="500" height="18" rx="9" fill="{P.CHROME}" {outline(5)}/>')
    # yellow stripes along the wings
    body += (f'<path d="M 108 214 L 160 100 L 186 100 L 136 214 z" fill="{P.FIRE_YELLOW}" {outline(4)}/>'
             f'<path d="M 712 214 L 660 100 L 634 100 L 684 214 z" fill="{P.FIRE_YELLOW}" {outline(4)}/>')
    # beacons on the front corners: red left, blue right
    for cx, col in ((190, P.FIRE_RED), (630, P.UI_BLUE)):
        body += (f'<rect x="{cx - 30}" y="22" width="60" height="22" rx="6" fill="{P.CHROME_DARK}" {outline(4)}/>'
                 f'<path d="M {cx - 24} 24 Q {cx - 24} -2 {cx} -2 Q {cx + 24} -2 {cx + 24} 24 z" '
                 f'fill="{col}" {outline(4)} transform="translate(0,4)"/>'
                 f'<ellipse cx="{cx - 8}" cy="14" rx="6" ry="8" fill="#ffffff" fill-opacity="0.6"/>')
    # dashboard
    body += (f'<path d="M 30 300 V 236 Q 30 206 70 206 H 750 Q 790 206 790 236 V 300 z" '
             f'fill="#4b5261" {o}/>'
             f'<path d="M 56 222 H 764" stroke="#6b7386" stroke-width="8" stroke-linecap="round"/>')
    # dials and buttons left and right of the wheel
    body += (f'<circle cx="150" cy="262" r="30" fill="#ffffff" {outline(5)}/>'
             f'<path d="M 150 262 L 166 244" stroke="{P.FIRE_RED}" stroke-width="6" stroke-linecap="round"/>'
             f'<circle cx="150" cy="262" r="5" fill="{P.OUTLINE}"/>'
             f'<circle cx="230" cy="266" r="22" fill="#ffffff" {outline(5)}/>'
             f'<path d="M 230 266 L 218 254" stroke="{P.UI_BLUE}" stroke-width="5" stroke-linecap="round"/>'
             f'<rect x="586" y="246" width="44" height="36" rx="10" fill="{P.FIRE_RED}" {outline(5)}/>'
             f'<rect x="642" y="246" width="44" height="36" rx="10" fill="{P.FIRE_YELLOW}" {outline(5)}/>'
             f'<rect x="698" y="246" width="44" height="36" rx="10" fill="{P.UI_GREEN}" {outline(5)}/>'
             f'<path d="M 600 256 Q 608 248 616 256" fill="none" stroke="#ffffff" stroke-width="4" '
             f'stroke-linecap="round"/>')
    # steering column under the wheel
    body += f'<rect x="380" y="200" width="60" height="100" rx="10" fill="#353a46" {o}/>'
    return doc(CAR_W, CAR_H, body)


def steering_wheel():
    s = 220
    c = s / 2
    r = c - 22
    body = (f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="{P.OUTLINE}" stroke-width="32"/>'
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#454b58" stroke-width="20"/>'
            f'<circle cx="{c}" cy="{c}" r="{r - 3}" fill="none" stroke="#6d7588" stroke-width="5" '
            f'stroke-dasharray="60 400" transform="rotate(200 {c} {c})"/>')
    # three spokes: left, right and down, so the turn is easy to see
    for a in (0, 180, 90):
        body += (f'<g transform="rotate({a} {c} {c})">'
                 f'<rect x="{c}" y="{c - 13}" width="{r}" height="26" rx="10" fill="{P.CHROME}" {outline(5)}/></g>')
    # a yellow grip mark at the top of the rim
    body += (f'<rect x="{c - 14}" y="{c - r - 15}" width="28" height="30" rx="8" fill="{P.FIRE_YELLOW}" {outline(5)}/>'
             f'<circle cx="{c}" cy="{c}" r="40" fill="{P.FIRE_RED}" {outline()}/>'
             f'<circle cx="{c}" cy="{c}" r="26" fill="{P.FIRE_RED_DARK}" {outline(3)}/>')
    # a flame badge on the horn
    body += (f'<path d="M {c} {c - 20} Q {c + 18} {c} {c + 12} {c + 12} Q {c + 6} {c + 20} {c} {c + 20} '
             f'Q {c - 12} {c + 20} {c - 14} {c + 8} Q {c - 16} {c - 4} {c - 6} {c - 10} Q {c - 4} {c} {c + 2} {c} '
             f'Q {c + 4} {c - 10} {c} {c - 20} z" fill="{P.FIRE_YELLOW}" {outline(3)}/>')
    return doc(s, s, body)


# --- props coming down the road ------------------------------------------------------

def water_drop(cx, cy, r, fill="#ffffff"):
    return (f'<path d="M {cx} {cy - r * 1.5} Q {cx + r * 1.1} {cy - r * 0.2} {cx + r} {cy + r * 0.3} '
            f'A {r} {r} 0 0 1 {cx - r} {cy + r * 0.3} Q {cx - r * 1.1} {cy - r * 0.2} {cx} {cy - r * 1.5} z" '
            f'fill="{fill}" {outline(4)}/>')


def canister():
    """A blue water jerrycan."""
    o = outline()
    body = (f'<ellipse cx="60" cy="150" rx="50" ry="8" fill="#000" fill-opacity="0.2"/>'
            f'<rect x="18" y="6" width="30" height="22" rx="6" fill="{P.FIRE_YELLOW}" {outline(5)}/>'
            f'<path d="M 14 40 Q 14 24 30 24 H 70 L 106 44 V 138 Q 106 150 94 150 H 26 Q 14 150 14 138 z" '
            f'fill="{P.WATER}" {o}/>'
            f'<path d="M 56 30 H 84 L 100 40 H 62 z" fill="{P.UI_BLUE_DARK}" {outline(4)}/>'
            f'<rect x="24" y="52" width="72" height="88" rx="12" fill="{P.UI_BLUE_DARK}" fill-opacity="0.4"/>'
            f'<rect x="22" y="46" width="10" height="60" rx="5" fill="#ffffff" fill-opacity="0.4"/>')
    body += water_drop(60, 100, 20)
    return doc(120, 160, body)


def water_bottle():
    """A big bottle of water with a drop on its label."""
    body = (f'<ellipse cx="55" cy="152" rx="46" ry="8" fill="#000" fill-opacity="0.2"/>'
            f'<rect x="38" y="4" width="34" height="20" rx="6" fill="{P.UI_BLUE}" {outline(5)}/>'
            f'<path d="M 42 24 H 68 V 36 Q 100 48 100 80 V 138 Q 100 152 86 152 H 24 Q 10 152 10 138 V 80 '
            f'Q 10 48 42 36 z" fill="{P.WATER_LIGHT}" {outline()}/>'
            f'<path d="M 14 96 Q 55 86 96 96 V 138 Q 96 148 86 148 H 24 Q 14 148 14 138 z" fill="{P.WATER}"/>'
            f'<rect x="16" y="70" width="78" height="46" rx="10" fill="#ffffff" {outline(4)}/>'
            f'<rect x="20" y="44" width="10" height="40" rx="5" fill="#ffffff" fill-opacity="0.6"/>')
    body += water_drop(55, 94, 13, P.WATER)
    return doc(110, 162, body)


def sawhorse():
    """Red-and-white striped road barrier on two legs."""
    o = outline()
    body = (f'<ellipse cx="90" cy="124" rx="84" ry="8" fill="#000" fill-opacity="0.2"/>'
            f'<path d="M 30 40 L 14 124 M 30 40 L 46 124 M 150 40 L 134 124 M 150 40 L 166 124" '
            f'stroke="{P.OUTLINE}" stroke-width="14" stroke-linecap="round"/>'
            f'<path d="M 30 40 L 14 124 M 30 40 L 46 124 M 150 40 L 134 124 M 150 40 L 166 124" '
            f'stroke="{P.CHROME}" stroke-width="6" stroke-linecap="round"/>'
            f'<clipPath id="b1"><rect x="6" y="26" width="168" height="44" rx="10"/></clipPath>'
            f'<rect x="6" y="26" width="168" height="44" rx="10" fill="#ffffff"/>'
            f'<g clip-path="url(#b1)">'
            + "".join(f'<path d="M {x} 26 h 22 l -22 44 h -22 z" fill="{P.FIRE_RED}"/>' for x in range(10, 200, 44))
            + f'</g><rect x="6" y="26" width="168" height="44" rx="10" fill="none" {o}/>'
            f'<rect x="78" y="4" width="24" height="22" rx="8" fill="{P.FIRE_ORANGE}" {outline(4)}/>'
            f'<rect x="84" y="8" width="8" height="8" rx="3" fill="#fff3b0"/>')
    return doc(180, 134, body)


def cone():
    """An orange traffic cone with white bands."""
    body = (f'<ellipse cx="60" cy="140" rx="56" ry="9" fill="#000" fill-opacity="0.2"/>'
            f'<rect x="6" y="120" width="108" height="20" rx="8" fill="{P.FIRE_ORANGE}" {outline()}/>'
            f'<path d="M 48 10 Q 60 2 72 10 L 100 124 H 20 z" fill="{P.FIRE_ORANGE}" {outline()}/>'
            f'<path d="M 39 48 H 81 L 88 76 H 32 z" fill="#ffffff" {outline(4)}/>'
            f'<path d="M 27 96 H 93 L 98 114 H 22 z" fill="#ffffff" {outline(4)}/>'
            f'<path d="M 52 16 L 40 110" stroke="#ffffff" stroke-opacity="0.35" stroke-width="8" '
            f'stroke-linecap="round"/>')
    return doc(120, 150, body)


def chevron_board():
    """A yellow-and-black warning board with a flashing light on top."""
    o = outline()
    body = (f'<ellipse cx="90" cy="136" rx="80" ry="8" fill="#000" fill-opacity="0.2"/>'
            f'<rect x="30" y="80" width="14" height="56" fill="{P.CHROME_DARK}" {outline(5)}/>'
            f'<rect x="136" y="80" width="14" height="56" fill="{P.CHROME_DARK}" {outline(5)}/>'
            f'<clipPath id="b3"><rect x="6" y="36" width="168" height="58" rx="10"/></clipPath>'
            f'<rect x="6" y="36" width="168" height="58" rx="10" fill="{P.FIRE_YELLOW}"/>'
            f'<g clip-path="url(#b3)">'
            + "".join(f'<path d="M {x} 36 l 20 29 l -20 29 h 18 l 20 -29 l -20 -29 z" fill="{P.OUTLINE}"/>'
                      for x in range(14, 170, 40))
            + f'</g><rect x="6" y="36" width="168" height="58" rx="10" fill="none" {o}/>'
            f'<rect x="76" y="26" width="28" height="12" rx="3" fill="{P.CHROME_DARK}" {outline(4)}/>'
            f'<path d="M 78 28 Q 78 4 90 4 Q 102 4 102 28 z" fill="{P.FIRE_ORANGE}" {outline(4)}/>'
            f'<ellipse cx="86" cy="14" rx="4" ry="6" fill="#fff3b0"/>')
    return doc(180, 146, body)


def roadside_tree():
    body = (f'<ellipse cx="100" cy="292" rx="60" ry="8" fill="#000" fill-opacity="0.2"/>'
            f'<path d="M 86 292 L 92 190 H 108 L 114 292 z" fill="{P.WOOD}" {outline()}/>'
            f'<circle cx="100" cy="100" r="80" fill="{P.GRASS}" {outline()}/>'
            f'<circle cx="52" cy="160" r="44" fill="{P.GRASS}" {outline()}/>'
            f'<circle cx="148" cy="160" r="44" fill="{P.GRASS}" {outline()}/>'
            f'<path d="M 60 160 Q 100 186 140 160" fill="none" stroke="{P.GRASS_DARK}" stroke-width="10" '
            f'stroke-linecap="round"/>'
            f'<ellipse cx="74" cy="66" rx="26" ry="16" fill="#ffffff" fill-opacity="0.3"/>'
            f'<circle cx="130" cy="84" r="9" fill="{P.FIRE_RED}" {outline(3)}/>'
            f'<circle cx="62" cy="118" r="9" fill="{P.FIRE_RED}" {outline(3)}/>'
            f'<circle cx="112" cy="140" r="9" fill="{P.FIRE_RED}" {outline(3)}/>')
    return doc(200, 302, body)


def stop_board():
    import math
    cx, cy, r = 70, 70, 62
    pts = " ".join(f"{cx + r * math.cos(math.radians(22.5 + 45 * i)):.1f},"
                   f"{cy + r * math.sin(math.radians(22.5 + 45 * i)):.1f}" for i in range(8))
    ri = r - 9
    pts_in = " ".join(f"{cx + ri * math.cos(math.radians(22.5 + 45 * i)):.1f},"
                      f"{cy + ri * math.sin(math.radians(22.5 + 45 * i)):.1f}" for i in range(8))
    body = (f'<ellipse cx="70" cy="232" rx="34" ry="6" fill="#000" fill-opacity="0.2"/>'
            f'<rect x="62" y="110" width="16" height="122" rx="4" fill="{P.CHROME_DARK}" {outline(5)}/>'
            f'<polygon points="{pts}" fill="#ffffff" {outline()}/>'
            f'<polygon points="{pts_in}" fill="{P.FIRE_RED}"/>'
            + text(cx, cy + 12, "STOP", 33, fill="#ffffff", stroke="#ffffff", stroke_width=1))
    return doc(140, 240, body)


# --- water gauge ---------------------------------------------------------------------

GAUGE_W, GAUGE_H = 72, 400   # units stand at x 36, heights 50 .. 325 from the bottom


def gauge():
    top = GAUGE_H - 346       # tube from 30 to 346 above the bottom
    bottom = GAUGE_H - 30
    ticks = "".join(f'<line x1="54" y1="{GAUGE_H - (50 + i * 27.5) - 14:.1f}" x2="62" '
                    f'y2="{GAUGE_H - (50 + i * 27.5) - 14:.1f}" stroke="#7d8aa0" stroke-width="2"/>'
                    for i in range(1, 11))
    body = (f'<rect x="4" y="{top}" width="64" height="{bottom - top}" rx="20" fill="{P.CHROME}" {outline()}/>'
            f'<rect x="9" y="{top + 5}" width="54" height="{bottom - top - 10}" rx="15" fill="#2b3550"/>'
            f'{ticks}'
            f'<rect x="14" y="{top + 12}" width="8" height="{bottom - top - 40}" rx="4" fill="#ffffff" '
            f'fill-opacity="0.18"/>'
            f'<rect x="22" y="{bottom - 4}" width="28" height="24" rx="6" fill="{P.CHROME_DARK}" {outline(4)}/>')
    body += water_drop(36, 30, 17, P.WATER)
    return doc(GAUGE_W, GAUGE_H, body)


def gauge_unit():
    return doc(52, 25,
               f'<rect x="2" y="2" width="48" height="21" rx="8" fill="{P.WATER}" {outline(3)}/>'
               f'<rect x="8" y="5" width="30" height="6" rx="3" fill="{P.WATER_LIGHT}"/>')


def pictures():
    pics = {
        "UI/car_drive/ipad/bg_day_ipad.jpg": road_bg(True),
        "UI/car_drive/ipad/bg_night_ipad.jpg": road_bg(False),
        "UI/car_drive/car.png": car(),
        "UI/car_drive/steering_wheel.png": steering_wheel(),
        "UI/car_drive/add_water_1.png": canister(),
        "UI/car_drive/add_water_2.png": water_bottle(),
        "UI/car_drive/barrier_1.png": sawhorse(),
        "UI/car_drive/barrier_2.png": cone(),
        "UI/car_drive/barrier_3.png": chevron_board(),
        "UI/car_drive/tree_2.png": roadside_tree(),
        "UI/car_drive/stop_board.png": stop_board(),
        "UI/car_drive/oil_meter_1.png": gauge(),
        "UI/car_drive/oil_meter_2.png": gauge_unit(),
    }
    for i in range(1, LAMP_FRAMES + 1):
        pics[f"UI/car_drive/ipad/streetlamp_day_{i}.png"] = lamp_frame(i, False)
        pics[f"UI/car_drive/ipad/streetlamp_night_{i}.png"] = lamp_frame(i, True)
    return pics
