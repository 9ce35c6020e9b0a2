"""Pictures of the fire vehicles: the vehicle choice, the truck puzzle, the
road views with their separate tyres and the crane truck of the cut-scene.
Each vehicle is one drawing (veh_draw) shown through the views of veh_view."""

from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art.common.game_tables import TABLES
from art.veh_crane import WHEEL_R, WIDTH as CRANE_W, crane_truck, outrigger_feet
from art.veh_draw import VEHICLES
from art.veh_parts import wheel
from art.veh_svg import circle, doc, ellipse, flip, group, line, rect
from art.veh_view import STREET_Y, fitted, matrix, side_geometry, side_view, tyre

DESIGN_W, DESIGN_H = 1027, 768
BUTTON_SIZE = (260, 190)   # three to a page, 275 apart
LARGE_SIZE = (520, 380)    # grows from half size on the button, so exactly twice it

# Where each piece of each vehicle lands on the outline (centre, design
# coordinates) and its size, the game's tables indexed vehicle * 5 + piece - 1;
# the pieces are cut from the drawing there.
COMPONENT_POSI = TABLES["componentPosi"]
COMPONENT_SIZE = TABLES["componentSize"]
# The outline is centred on this design point, like the pieces' targets.
OUTLINE_CENTRE = (665, 372)
OUTLINE_SIZE = (720, 590)

# The cut-scene background is 1027 x 768; the truck stands centred on a
# horizontal line through its middle, so its height puts the tyres on the street.
CRANE_H = int(round(2 * (DESIGN_H / 2 + 110 - WHEEL_R - STREET_Y)))


def piece_rect(v, p):
    """Piece p (1..5) of vehicle v (1..6) as (x0, y0, w, h) in SVG (y-down)
    coordinates of the design frame."""
    i = (v - 1) * 5 + p - 1
    (cx, cy), (w, h) = COMPONENT_POSI[i], COMPONENT_SIZE[i]
    return cx - w / 2, DESIGN_H - (cy + h / 2), w, h


def _puzzle_drawing(v):
    return flip(DESIGN_H, VEHICLES[v]["draw"](6.0))


def puzzle_piece(v, p):
    x, y, w, h = piece_rect(v, p)
    return doc(int(w), int(h), _puzzle_drawing(v), view_box=(x, y, w, h))


def puzzle_outline(v):
    """The whole vehicle in colour, except where the five pieces go: there it
    is a pale ghost with a dashed frame, so a child sees which part is
    missing; placing all five pieces completes the vehicle."""
    ow, oh = OUTLINE_SIZE
    ox, oy = OUTLINE_CENTRE[0] - ow / 2, DESIGN_H - (OUTLINE_CENTRE[1] + oh / 2)
    slots = [piece_rect(v, p) for p in range(1, 6)]
    slot_rects = "".join(rect(x, y, x + w, y + h, "#000") for x, y, w, h in slots)
    region = f'x="0" y="0" width="{DESIGN_W}" height="{DESIGN_H}"'
    drawing = _puzzle_drawing(v)
    defs = (
        "<defs>"
        f'<mask id="rest" maskUnits="userSpaceOnUse" {region}>'
        f'<rect width="{DESIGN_W}" height="{DESIGN_H}" fill="#fff"/>{slot_rects}</mask>'
        f'<clipPath id="slots">{slot_rects}</clipPath>'
        # a pale warm ghost of the drawing: the shapes stay faintly visible,
        # so a child can match a piece to its place by what is on it
        f'<filter id="ghost" filterUnits="userSpaceOnUse" {region} color-interpolation-filters="sRGB">'
        '<feColorMatrix in="SourceGraphic" type="saturate" values="0"/>'
        '<feComponentTransfer result="tint">'
        '<feFuncR type="linear" slope="0.3" intercept="0.56"/>'
        '<feFuncG type="linear" slope="0.3" intercept="0.49"/>'
        '<feFuncB type="linear" slope="0.3" intercept="0.45"/>'
        "</feComponentTransfer>"
        # kept a little inside the drawing's edge, so that a placed piece's
        # soft edge never lets the ghost show through
        '<feMorphology in="SourceAlpha" operator="erode" radius="1.5" result="inside"/>'
        '<feComposite in="tint" in2="inside" operator="in"/></filter>'
        f'<filter id="white" filterUnits="userSpaceOnUse" {region}>'
        '<feMorphology in="SourceAlpha" operator="erode" radius="1.5" result="inside"/>'
        '<feFlood flood-color="#fff"/><feComposite in2="inside" operator="in"/></filter>'
        # the dashed guides show only on the vehicle, never in the empty air
        f'<mask id="shape" maskUnits="userSpaceOnUse" {region}>'
        f'<g filter="url(#white)">{drawing}</g></mask>'
        "</defs>"
    )
    body = defs
    body += f'<g mask="url(#rest)">{drawing}</g>'
    body += f'<g clip-path="url(#slots)"><g filter="url(#ghost)">{drawing}</g></g>'
    guides = "".join(
        rect(x + 3, y + 3, x + w - 3, y + h - 3, "none", 3, rx=8, stroke="#ffffff",
             extra=' stroke-dasharray="12 9"')
        for x, y, w, h in slots)
    body += f'<g mask="url(#shape)">{guides}</g>'
    return doc(ow, oh, body, view_box=(ox, oy, ow, oh))


def _bricks(x0, y0, x1, y1):
    pat = (
        '<pattern id="brick" width="80" height="40" patternUnits="userSpaceOnUse">'
        f'<rect width="80" height="40" fill="{P.BRICK}"/>'
        '<path d="M0 0H80M0 20H80M20 0V20M60 20V40" stroke="#b95a3a" stroke-width="3" fill="none"/>'
        "</pattern>"
    )
    return f"<defs>{pat}</defs>" + rect(x0, y0, x1, y1, "url(#brick)")


def choice_background():
    """The fire-station hall behind the vehicle pages, running on past the
    band at the sides for the wide screens."""
    w, h = DESIGN_W, DESIGN_H
    o = [rect(LEFT, 0, RIGHT, h, P.WALL)]
    o.append(_bricks(LEFT, 360, RIGHT, 560))
    o.append(rect(LEFT, 352, RIGHT, 366, P.ROOF))
    o.append(rect(LEFT, 560, RIGHT, 768, "#cfd6dc"))
    o.append(rect(LEFT, 560, RIGHT, 574, "#aab4bd"))
    for x in range(-40 - 160 * 3, RIGHT + 120, 160):
        o.append(line(x, 768, x + 220, 574, 6, stroke="#f2c94c"))
    # round windows and a row of hanging lamps along the top
    for x in (-172, 170, 513, 856, 1198):
        o.append(circle(x, 220, 70, P.SKY, 8, stroke=P.ROOF))
        o.append(line(x - 70, 220, x + 70, 220, 6, stroke=P.ROOF))
        o.append(line(x, 150, x, 290, 6, stroke=P.ROOF))
    for x in (-100, 341, 685, 1127):
        o.append(line(x, 0, x, 80, 4, stroke=P.OUTLINE))
        o.append(ellipse(x, 92, 44, 22, P.FIRE_RED, 4))
        o.append(ellipse(x, 108, 18, 10, P.FLAME_CORE))
    o.append(rect(LEFT, 0, RIGHT, 24, P.FIRE_RED_DARK))
    return doc(WIDE_W, h, widened("".join(o)))


def choice_page():
    """The page behind three vehicles: a soft panel and three turntables
    under the button positions (x 235, 510, 785 at y 301)."""
    w, h = DESIGN_W, DESIGN_H
    o = [rect(40, h - 560, w - 40, h - 96, P.UI_CREAM, 6, rx=40,
              extra=' fill-opacity="0.6"')]
    # the buttons' vehicles stand on their bottom edge, 95 below y 301
    for x in (235, 510, 785):
        o.append(ellipse(x, h - 204, 126, 34, P.UI_BLUE_DARK, 5))
        o.append(ellipse(x, h - 214, 126, 32, P.UI_BLUE, 5))
        o.append(ellipse(x, h - 216, 94, 18, "#7fb5f0"))
    return doc(w, h, "".join(o))


def puzzle_strip():
    """The panel behind the list of pieces, as tall as any screen, the list
    (which shows its pieces inside itself only) in its middle."""
    w, h = 268, 1000
    o = [rect(-30, 4, w - 6, h - 4, P.UI_CREAM, 6, rx=36)]
    o.append(rect(-30, 20, w - 22, h - 20, "none", 4, rx=26, stroke=P.UI_BLUE,
                  extra=' stroke-dasharray="16 10"'))
    return doc(w, h, "".join(o))


def crane_frame(frame):
    body = crane_truck(4.0 * 1.5, frame=frame)
    return doc(CRANE_W, CRANE_H, flip(CRANE_H, body))


def crane_wheel():
    size = 2 * WHEEL_R + 8
    c = size / 2
    return doc(size, size, flip(size, wheel(c, c, WHEEL_R, 6)))


def crane_scenery():
    """The crane truck parked at work beside the burning house, its boom up:
    a picture as large as the street so that, centred on it, the truck stands
    on the far side of the road, behind where the arriving vehicle stops."""
    s = 0.56
    left = 600
    far_lane_y = STREET_Y + 60
    # standing on its outriggers, which lift the tyres just off the road
    bottom = far_lane_y - (110 - WHEEL_R) * s + 8
    body = outrigger_feet(6.0 / s) + crane_truck(6.0 / s, with_wheels=True, pose="work")
    g = group(body, matrix(s, left, DESIGN_H - bottom))
    return doc(DESIGN_W, DESIGN_H, g)


# The arriving vehicles (1 to 6, and the ambulance, 7, of the rescue net)
# stop centred on this point of the street;
# each road view is widened with clear picture on its right until the
# vehicle, drawn from the picture's left edge, ends this far inside the
# layout's right edge.
ARRIVAL_STOP_X = TABLES["arrivalStop"][0]
ARRIVAL_MARGIN = 12


def arrival_view(n):
    drawn = side_geometry(n)["width"]
    return side_view(n, width=int(2 * (drawn - (DESIGN_W - ARRIVAL_MARGIN - ARRIVAL_STOP_X))))


def pictures():
    out = {}
    for n in range(1, 7):
        bw, bh = BUTTON_SIZE
        body, _ = fitted(n, bw, bh, outline=4.0, margin=6, bottom=True)
        out[f"UI/car_choose/car_{n}.png"] = doc(bw, bh, body)
        lw_, lh = LARGE_SIZE
        body, _ = fitted(n, lw_, lh, outline=8.0, margin=12, bottom=True)
        out[f"UI/car_choose/large_car_{n}.png"] = doc(lw_, lh, body)
        out[f"UI/puzzle/car_puzzle_{n}.png"] = puzzle_outline(n)
        for p in range(1, 6):
            out[f"UI/puzzle/{n}/car_{n}_puzzle_{p}.png"] = puzzle_piece(n, p)
    for n in range(1, 8):
        out[f"UI/put_down_fire/firefighting_car_{n}.png"] = arrival_view(n)
        out[f"UI/put_down_fire/firefighting_car_tyre_{n}.png"] = tyre(n)
    out["UI/car_choose/bg.png"] = choice_background()
    out["UI/car_choose/selectbg_ipad.png"] = choice_page()
    out["UI/puzzle/slide_ipad.png"] = puzzle_strip()
    for f in (1, 2, 3):
        out[f"UI/put_down_fire/crane_{f}.png"] = crane_frame(f)
    out["UI/put_down_fire/crane_wheel.png"] = crane_wheel()
    out["UI/put_down_fire/crane.png"] = crane_scenery()
    return out
