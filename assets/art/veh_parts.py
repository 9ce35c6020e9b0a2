"""Recurring parts of the fire vehicles: wheels, arches, ladders, lights,
lockers. Coordinates are y-up; `lw` is the outline width of the drawing."""

import math

from art.common import palette as P
from art.veh_svg import arc_points, circle, ellipse, line, poly, rect, rounded_poly

WHITE = P.FOAM
ARCH = "#2b201d"


def wheel(cx, cy, r, lw):
    """A tyre with a bolted hub: the bolts make a turning wheel visible."""
    out = [circle(cx, cy, r, P.TYRE, lw)]
    out.append(circle(cx, cy, r * 0.78, "none", lw * 0.45, stroke="#474756"))
    out.append(circle(cx, cy, r * 0.56, P.TYRE_HUB, lw * 0.8))
    out.append(circle(cx, cy, r * 0.2, P.CHROME_DARK, lw * 0.6))
    for i in range(5):
        a = math.radians(90 + 72 * i)
        out.append(circle(cx + r * 0.37 * math.cos(a), cy + r * 0.37 * math.sin(a),
                          r * 0.07, P.CHROME_DARK))
    # a red mark on the rim, so a full turn is easy to follow
    out.append(line(cx, cy + r * 0.22, cx, cy + r * 0.52, lw * 0.7, stroke=P.FIRE_RED))
    return "".join(out)


def arch(cx, cy, r, body_bottom, lw):
    """The dark wheel well cut into the body above its bottom edge."""
    rr = r * 1.14
    if body_bottom >= cy + rr:
        return ""
    h = body_bottom - cy
    a = math.degrees(math.asin(max(-1.0, min(1.0, h / rr))))
    pts = arc_points(cx, cy, rr, a, 180 - a, 28)
    return poly(pts, ARCH, lw)


def stripe(x0, x1, y, lw, h=22):
    """The white band with a reflective line that every vehicle carries."""
    return (rect(x0, y, x1, y + h, WHITE, lw * 0.5)
            + rect(x0, y + h, x1, y + h + h * 0.45, P.REFLECTIVE, lw * 0.5))


def bumper(x0, y0, x1, y1, lw):
    return rect(x0, y0, x1, y1, P.CHROME, lw, rx=min(x1 - x0, y1 - y0) * 0.35)


def headlight(x, y, r, lw):
    return circle(x, y, r, P.FLAME_CORE, lw * 0.7) + circle(x - r * 0.3, y + r * 0.3, r * 0.3, "#ffffff")


def taillight(x0, y0, x1, y1, lw):
    return rect(x0, y0, x1, y1, P.FIRE_ORANGE, lw * 0.6, rx=3)


def light_bar(x0, x1, y, lw, h=18):
    """Roof light bar: blue domes at both ends, amber in the middle."""
    w = x1 - x0
    out = [rect(x0, y, x1, y + h * 0.6, P.CHROME_DARK, lw * 0.7, rx=4)]
    dome = h * 1.05
    out.append(ellipse(x0 + w * 0.2, y + h * 0.6, w * 0.18, dome, P.UI_BLUE, lw * 0.7))
    out.append(ellipse(x1 - w * 0.2, y + h * 0.6, w * 0.18, dome, P.UI_BLUE, lw * 0.7))
    out.append(ellipse(x0 + w * 0.5, y + h * 0.6, w * 0.1, dome * 0.8, P.FIRE_YELLOW, lw * 0.7))
    out.append(ellipse(x0 + w * 0.16, y + h * 0.9, w * 0.05, dome * 0.3, "#cfe6ff"))
    out.append(ellipse(x1 - w * 0.24, y + h * 0.9, w * 0.05, dome * 0.3, "#cfe6ff"))
    return "".join(out)


def beacon(x, y, r, lw, colour=None):
    return (rect(x - r, y, x + r, y + r * 0.5, P.CHROME_DARK, lw * 0.6, rx=2)
            + ellipse(x, y + r * 0.5, r * 0.85, r * 1.1, colour or P.UI_BLUE, lw * 0.7)
            + ellipse(x - r * 0.3, y + r * 0.9, r * 0.22, r * 0.3, "#cfe6ff"))


def ladder(ax, ay, bx, by, width, lw, rung_step=None):
    """A ladder from a to b, `width` across, rails and rungs in chrome."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    half = width / 2
    rail = width * 0.2
    out = []
    step = rung_step or width * 0.7
    n = max(2, int(length / step))
    for i in range(1, n):
        t = i / n
        cx, cy = ax + dx * t, ay + dy * t
        p0 = (cx + nx * (half - rail / 2), cy + ny * (half - rail / 2))
        p1 = (cx - nx * (half - rail / 2), cy - ny * (half - rail / 2))
        out.append(line(p0[0], p0[1], p1[0], p1[1], rail * 0.9 + lw, stroke=P.OUTLINE))
        out.append(line(p0[0], p0[1], p1[0], p1[1], rail * 0.9, stroke=P.CHROME))
    for side in (1, -1):
        o = side * (half - rail / 2)
        q0x, q0y = ax + nx * o, ay + ny * o
        q1x, q1y = bx + nx * o, by + ny * o
        out.append(poly([
            (q0x + nx * rail / 2, q0y + ny * rail / 2), (q1x + nx * rail / 2, q1y + ny * rail / 2),
            (q1x - nx * rail / 2, q1y - ny * rail / 2), (q0x - nx * rail / 2, q0y - ny * rail / 2)],
            P.CHROME, lw * 0.8))
    return "".join(out)


def beam(ax, ay, bx, by, width, fill, lw):
    """A straight boom / arm with rounded ends."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    pts = [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]
    return poly(rounded_poly(pts, width * 0.45), fill, lw)


def shutter(x0, y0, x1, y1, lw, fill=None):
    """A roll-up locker door: a panel with horizontal slats and a handle."""
    out = [rect(x0, y0, x1, y1, fill or P.CHROME, lw * 0.8, rx=6)]
    n = max(3, int((y1 - y0) / 22))
    for i in range(1, n):
        y = y0 + (y1 - y0) * i / n
        out.append(line(x0 + 6, y, x1 - 6, y, lw * 0.35, stroke=P.CHROME_DARK))
    out.append(rect((x0 + x1) / 2 - 12, y0 + 6, (x0 + x1) / 2 + 12, y0 + 14, P.CHROME_DARK, lw * 0.4, rx=3))
    return "".join(out)


def door(x0, y0, x1, y1, lw):
    out = [rect(x0, y0, x1, y1, "none", lw * 0.55, rx=8)]
    out.append(rect(x1 - 34, (y0 + y1) / 2 - 14, x1 - 10, (y0 + y1) / 2 - 6, P.CHROME, lw * 0.4, rx=3))
    return "".join(out)


def hose_reel(cx, cy, r, lw):
    out = [circle(cx, cy, r, P.CHROME, lw)]
    for k in range(3):
        out.append(circle(cx, cy, r * (0.8 - 0.18 * k), "none", lw * 0.9, stroke=P.FIRE_YELLOW))
    out.append(circle(cx, cy, r * 0.22, P.CHROME_DARK, lw * 0.6))
    return "".join(out)


def emblem(cx, cy, r, lw):
    """Our own badge: a yellow disc with a friendly water drop on it."""
    out = [circle(cx, cy, r, P.FIRE_YELLOW, lw), circle(cx, cy, r * 0.78, "none", lw * 0.4, stroke=P.FIRE_RED_DARK)]
    drop = [(cx, cy + r * 0.55)] + arc_points(cx, cy - r * 0.12, r * 0.36, 20, -200, 20)
    out.append(poly(drop, P.WATER, lw * 0.6))
    out.append(ellipse(cx - r * 0.12, cy - r * 0.05, r * 0.08, r * 0.14, P.WATER_LIGHT))
    return "".join(out)


def mirror(x, y, lw):
    return (line(x, y, x - 16, y + 4, lw * 0.8, stroke=P.OUTLINE)
            + rect(x - 26, y - 6, x - 14, y + 30, P.CHROME_DARK, lw * 0.6, rx=4))


def cab(points, lw, fill=None):
    return poly(rounded_poly(points, 20), fill or P.FIRE_RED, lw)


def shade(x0, y0, x1, y1):
    """The darker lower band that gives the flat red body some volume."""
    return rect(x0, y0, x1, y1, P.FIRE_RED_DARK)
