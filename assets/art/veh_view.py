"""Ways of showing one vehicle drawing: fitted into a box, or side-on with its
wheels exactly where the game puts the separate tyres."""

import math

from art.common import palette as P
from art.veh_draw import ROAD_EXTENT, ROAD_POSE, VEHICLES
from art.veh_parts import wheel
from art.veh_svg import doc, ellipse, flip, fmt, group

# Tyre centres of the road views, in the body picture (bottom-left origin),
# left tyre then right tyre, for vehicle types 1..7.
TYRE_POSITIONS = {
    1: ((92, 38), (285, 38)),
    2: ((92, 38), (285, 38)),
    3: ((94, 38), (285, 38)),
    4: ((82, 42), (298, 42)),
    5: ((94, 38), (285, 38)),
    6: ((86, 42), (310, 42)),
    7: ((102, 36), (283, 36)),
}
# Road views are placed by their centre at y 257 of the street picture; each
# view is as high as it takes for its tyres to touch this street line.
STREET_Y = 140
ROAD_CENTRE_Y = 257
SIDE_OUTLINE = 4.0


def matrix(s, e, f):
    """Canonical y-up point (x, y) -> picture point (s*x + e, f - s*y)."""
    return f"matrix({fmt(s)} 0 0 {fmt(-s)} {fmt(e)} {fmt(f)})"


def fitted(n, width, height, outline=6.0, margin=8, pose=None, shadow=True, bottom=False):
    """Vehicle n scaled to fit a width x height picture (centred, or standing on
    the bottom edge); returns the SVG body and the scale used."""
    v = VEHICLES[n]
    x0, y0, x1, y1 = v["extent"] if pose is None else ROAD_EXTENT.get(n, v["extent"])
    s = min((width - 2 * margin) / (x1 - x0), (height - 2 * margin) / (y1 - y0))
    e = width / 2 - s * (x0 + x1) / 2
    f = (height - margin + s * y0) if bottom else (height / 2 + s * (y0 + y1) / 2)
    lw = outline / s
    body = ""
    if shadow:
        body += ellipse((x0 + x1) / 2, y0 + 6, (x1 - x0) * 0.46, 16, P.SHADOW)
    kw = {"pose": pose} if pose else {}
    body += v["draw"](lw, **kw)
    return group(body, matrix(s, e, f)), s


def side_geometry(n):
    """Scale, offsets and picture size of the road view of vehicle type n."""
    v = VEHICLES[n]
    (cx1, cy), (cx2, _) = v["wheels"]
    (tx1, ty), (tx2, _) = TYRE_POSITIONS[n]
    s = (tx2 - tx1) / (cx2 - cx1)
    r = v["r"] * s
    x0, y0, x1, y1 = ROAD_EXTENT.get(n, v["extent"])
    width = int(math.ceil(tx1 + (x1 - cx1) * s + 3))
    height = int(round(2 * (ROAD_CENTRE_Y + ty - r - STREET_Y)))
    e = tx1 - s * cx1
    f = height - ty + s * cy
    return {"s": s, "r": r, "width": width, "height": height, "e": e, "f": f,
            "top": ty + (y1 - cy) * s, "left": tx1 - (cx1 - x0) * s}


def side_view(n, width=None):
    """The road view; a `width` beyond the drawing's leaves clear picture to
    its right, which moves the vehicle left of the picture's centre."""
    g = side_geometry(n)
    v = VEHICLES[n]
    kw = {"pose": ROAD_POSE[n]} if n in ROAD_POSE else {}
    body = v["draw"](SIDE_OUTLINE / g["s"], wheels=False, **kw)
    return doc(max(width or 0, g["width"]), g["height"],
               group(body, matrix(g["s"], g["e"], g["f"])))


def tyre(n):
    g = side_geometry(n)
    r = g["r"]
    size = int(math.ceil(2 * r + SIDE_OUTLINE + 2))
    c = size / 2
    return doc(size, size, flip(size, wheel(c, c, r, SIDE_OUTLINE)))
