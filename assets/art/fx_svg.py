"""Small SVG building blocks shared by the fire, rescue, doctor and children
pictures: the document wrapper, outlined shapes and the flame generator.

Positions the game gives inside a picture are bottom-left based (y up); the
Flip helper turns them into SVG's top-left based coordinates so the drawing
code can be written in the same numbers the scenes use."""

import math
import random

from art.common import palette as P

OUT = P.OUTLINE


def svg(width, height, body, defs=""):
    """A complete SVG document whose pixel size is the picture's size."""
    d = f"<defs>{defs}</defs>" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">{d}{body}</svg>'
    )


def stroke(width=P.OUTLINE_WIDTH, colour=OUT):
    return (
        f'stroke="{colour}" stroke-width="{width}" stroke-linejoin="round" '
        'stroke-linecap="round"'
    )


def f(v):
    """Compact number formatting for path data."""
    return f"{v:.1f}".rstrip("0").rstrip(".")


class Flip:
    """Maps bottom-left based points (the game's picture coordinates, optionally
    shifted by an origin) to SVG coordinates."""

    def __init__(self, height, ox=0.0, oy=0.0):
        self.height = height
        self.ox = ox
        self.oy = oy

    def x(self, x):
        return x - self.ox

    def y(self, y):
        return self.height - (y - self.oy)

    def p(self, x, y):
        return f"{f(self.x(x))},{f(self.y(y))}"


def rect(x, y, w, h, fill, rx=0, sw=P.OUTLINE_WIDTH, extra=""):
    s = stroke(sw) if sw else 'stroke="none"'
    return (
        f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" '
        f'fill="{fill}" {s} {extra}/>'
    )


def circle(cx, cy, r, fill, sw=P.OUTLINE_WIDTH, extra=""):
    s = stroke(sw) if sw else 'stroke="none"'
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}" {s} {extra}/>'


def ellipse(cx, cy, rx, ry, fill, sw=P.OUTLINE_WIDTH, extra=""):
    s = stroke(sw) if sw else 'stroke="none"'
    return (
        f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}" '
        f"{s} {extra}/>"
    )


def path(d, fill, sw=P.OUTLINE_WIDTH, extra=""):
    s = stroke(sw) if sw else 'stroke="none"'
    return f'<path d="{d}" fill="{fill}" {s} {extra}/>'


def line(x1, y1, x2, y2, sw=P.OUTLINE_THIN, colour=OUT, extra=""):
    return (
        f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" '
        f"{stroke(sw, colour)} {extra}/>"
    )


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    for i in range(n):
        p0 = points[(i - 1) % n]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(
            f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}"
        )
    return "".join(d) + "Z"


def flame_points(cx, base, width, height, tongues, seed, phase):
    """Outline points of a flame standing on `base` (SVG y), tongues pointing up.

    `phase` moves the tongues so consecutive frames flicker instead of
    repeating the same silhouette."""
    rnd = random.Random(seed)
    half = width / 2
    pts = [(cx - half * 0.9, base - height * 0.06)]  # left foot
    # Up the left flank, over the tongues, down the right flank.
    span = width * 0.86
    for t in range(tongues):
        u = (t + 0.5) / tongues
        tx = cx - span / 2 + span * u
        centre = 1 - abs(u - 0.5) * 1.5
        sway = math.sin(phase * 2.1 + t * 1.7) * width * 0.07
        h = height * (0.45 + 0.55 * centre) * (0.86 + 0.14 * math.sin(phase * 2.9 + t * 2.3 + rnd.random()))
        valley_h = height * (0.28 + 0.2 * centre) * (0.9 + 0.1 * math.cos(phase * 1.7 + t))
        vx = cx - span / 2 + span * (t / tongues)
        if t > 0:
            pts.append((vx + sway * 0.5, base - valley_h))
        else:
            pts.append((cx - half * 0.98, base - height * 0.22))
        pts.append((tx + sway, base - h))
    pts.append((cx + half * 0.98, base - height * 0.22))
    pts.append((cx + half * 0.9, base - height * 0.06))  # right foot
    pts.append((cx, base))  # rounded bottom
    return pts


def flame(cx, base, width, height, tongues, seed, phase, outline=True):
    """A three-layer flame (orange, yellow, pale core) standing on `base`."""
    parts = []
    layers = [
        (1.0, 1.0, P.FIRE_ORANGE, P.OUTLINE_THIN + 1 if outline else 0),
        (0.68, 0.72, P.FIRE_YELLOW, 0),
        (0.36, 0.42, P.FLAME_CORE, 0),
    ]
    for i, (ws, hs, colour, sw) in enumerate(layers):
        n = max(1, tongues - i)
        pts = flame_points(cx, base, width * ws, height * hs, n, seed + i, phase + i * 0.8)
        parts.append(path(smooth_closed(pts), colour, sw))
    return "".join(parts)
