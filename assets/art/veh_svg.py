"""Small SVG building blocks shared by the vehicle and people drawings.

Drawings are written in y-up coordinates (as the game places things) inside a
group that flips them; `flip(height, body)` wraps a drawing that way. Every
shape takes the outline width explicitly, so one drawing can be reused at
different sizes with outlines that still read as "thick and dark"."""

import math

from art.common import palette as P


def fmt(v):
    """Numbers with at most two decimals keep the SVG text short and stable."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def doc(width, height, body, view_box=None):
    vb = view_box or (0, 0, width, height)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" '
        f'width="{width}" height="{height}" '
        f'viewBox="{" ".join(fmt(v) for v in vb)}">'
        f"{body}</svg>"
    )


def flip(height, body):
    return f'<g transform="matrix(1 0 0 -1 0 {fmt(height)})">{body}</g>'


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>{body}</g>"


def _stroke(lw, stroke=None):
    if lw <= 0:
        return ""
    return (
        f' stroke="{stroke or P.OUTLINE}" stroke-width="{fmt(lw)}" '
        'stroke-linejoin="round" stroke-linecap="round"'
    )


def rect(x0, y0, x1, y1, fill, lw=0, rx=0, stroke=None, extra=""):
    x0, x1 = min(x0, x1), max(x0, x1)
    y0, y1 = min(y0, y1), max(y0, y1)
    r = f' rx="{fmt(rx)}"' if rx else ""
    return (
        f'<rect x="{fmt(x0)}" y="{fmt(y0)}" width="{fmt(x1 - x0)}" '
        f'height="{fmt(y1 - y0)}"{r} fill="{fill}"{_stroke(lw, stroke)}{extra}/>'
    )


def circle(cx, cy, r, fill, lw=0, stroke=None, extra=""):
    return (
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"'
        f"{_stroke(lw, stroke)}{extra}/>"
    )


def ellipse(cx, cy, rx, ry, fill, lw=0, stroke=None, extra=""):
    return (
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
        f'fill="{fill}"{_stroke(lw, stroke)}{extra}/>'
    )


def poly(points, fill, lw=0, stroke=None, closed=True, extra=""):
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    tag = "polygon" if closed else "polyline"
    return f'<{tag} points="{pts}" fill="{fill}"{_stroke(lw, stroke)}{extra}/>'


def line(x0, y0, x1, y1, lw, stroke=None, extra=""):
    return (
        f'<line x1="{fmt(x0)}" y1="{fmt(y0)}" x2="{fmt(x1)}" y2="{fmt(y1)}"'
        f"{_stroke(lw, stroke)}{extra}/>"
    )


def path(d, fill, lw=0, stroke=None, extra=""):
    return f'<path d="{d}" fill="{fill}"{_stroke(lw, stroke)}{extra}/>'


def arc_points(cx, cy, r, a0, a1, n=24):
    """Points on a circle from angle a0 to a1 (degrees, counter-clockwise)."""
    return [
        (cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
         cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
        for i in range(n + 1)
    ]


def rounded_poly(points, radius, n=6):
    """A closed polygon with its corners rounded, as a point list."""
    out = []
    k = len(points)
    for i in range(k):
        px, py = points[i - 1]
        cx, cy = points[i]
        nx, ny = points[(i + 1) % k]
        d1 = math.hypot(px - cx, py - cy)
        d2 = math.hypot(nx - cx, ny - cy)
        rr = min(radius, d1 / 2, d2 / 2)
        ax, ay = cx + (px - cx) * rr / d1, cy + (py - cy) * rr / d1
        bx, by = cx + (nx - cx) * rr / d2, cy + (ny - cy) * rr / d2
        for j in range(n + 1):
            t = j / n
            # quadratic Bezier through the corner: smooth enough at these sizes
            x = (1 - t) ** 2 * ax + 2 * (1 - t) * t * cx + t * t * bx
            y = (1 - t) ** 2 * ay + 2 * (1 - t) * t * cy + t * t * by
            out.append((x, y))
    return out


def shine(x0, y0, x1, y1, lw):
    """The diagonal glint that makes a flat blue shape read as glass."""
    w, h = x1 - x0, y1 - y0
    return poly(
        [(x0 + w * 0.12, y0 + h * 0.18), (x0 + w * 0.32, y0 + h * 0.18),
         (x0 + w * 0.62, y1 - h * 0.14), (x0 + w * 0.42, y1 - h * 0.14)],
        P.GLASS_SHINE, extra=' opacity="0.85"')


def window(x0, y0, x1, y1, lw, rx=None):
    r = rx if rx is not None else min(x1 - x0, y1 - y0) * 0.18
    return rect(x0, y0, x1, y1, P.GLASS, lw, rx=r) + shine(x0, y0, x1, y1, lw)
