"""Small SVG building blocks shared by the interface, driving and room pictures:
the document wrapper, outlined shapes, outlined text and the round button
face, so every button and label of these screens has the same look."""

import math

from art.common import palette as P

FONT = "DejaVu Sans"


def doc(width, height, body, defs=""):
    """A complete SVG document whose pixel size is exactly width x height."""
    defs_block = f"<defs>{defs}</defs>" if defs else ""
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">{defs_block}{body}</svg>\n'
    )


def outline(width=None):
    """Stroke attributes of the shared dark outline."""
    w = P.OUTLINE_WIDTH if width is None else width
    return f'stroke="{P.OUTLINE}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def shadow_ellipse(cx, cy, rx, ry, opacity=0.18):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#000" fill-opacity="{opacity}"/>'


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill="#ffffff", stroke=None, stroke_width=None, anchor="middle",
         weight="bold", extra=""):
    """Bold text with a thick outline drawn behind the fill, so the letters stay
    readable on any background (the outline never eats into the glyphs)."""
    s = escape(s)
    stroke = P.OUTLINE if stroke is None else stroke
    sw = max(4, size // 7) if stroke_width is None else stroke_width
    common = (f'x="{x}" y="{y}" font-family="{FONT}" font-weight="{weight}" '
              f'font-size="{size}" text-anchor="{anchor}" {extra}')
    return (
        f'<text {common} fill="{stroke}" stroke="{stroke}" stroke-width="{sw}" '
        f'stroke-linejoin="round">{s}</text>'
        f'<text {common} fill="{fill}">{s}</text>'
    )


# Advance widths of DejaVu Sans Bold capitals, in em; other glyphs use the
# lower-case average. Good enough to fit a word into a button or a title.
_CAP_EM = dict(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                   (0.774, 0.762, 0.734, 0.83, 0.683, 0.683, 0.821, 0.837, 0.372, 0.372,
                    0.775, 0.637, 0.995, 0.837, 0.85, 0.733, 0.85, 0.77, 0.72, 0.682,
                    0.812, 0.774, 1.103, 0.771, 0.724, 0.725)))
_SPACE_EM, _OTHER_EM = 0.348, 0.636


def text_em(s):
    return sum(_CAP_EM.get(c, _SPACE_EM if c == " " else _OTHER_EM) for c in s)


def fit_size(s, max_width, size):
    """Largest font size (at most `size`) at which bold `s` fits in max_width."""
    em = text_em(s)
    return int(size if em == 0 else min(size, max_width / em))


def round_button(cx, cy, r, face, face_dark, rim=None):
    """A round button face: dark rim below for depth, the face, a soft highlight."""
    rim = face_dark if rim is None else rim
    return (
        shadow_ellipse(cx, cy + r * 0.12, r, r * 0.98, 0.22)
        + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{rim}" {outline()}/>'
        + f'<circle cx="{cx}" cy="{cy - r * 0.08}" r="{r * 0.86}" fill="{face}"/>'
        + f'<ellipse cx="{cx}" cy="{cy - r * 0.45}" rx="{r * 0.55}" ry="{r * 0.28}" '
          f'fill="#ffffff" fill-opacity="0.35"/>'
        + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" {outline()}/>'
    )


def pill(x, y, w, h, face, face_dark, radius=None):
    """A rounded-rectangle button face with the same depth cues as round_button."""
    r = h / 2 if radius is None else radius
    inset = 6
    return (
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{face_dark}" {outline()}/>'
        f'<rect x="{x + inset}" y="{y + inset - 2}" width="{w - 2 * inset}" '
        f'height="{h - 2 * inset - 6}" rx="{max(1, r - inset)}" fill="{face}"/>'
        f'<rect x="{x + w * 0.12}" y="{y + h * 0.14}" width="{w * 0.76}" height="{h * 0.2}" '
        f'rx="{h * 0.1}" fill="#ffffff" fill-opacity="0.3"/>'
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="none" {outline()}/>'
    )


def star(cx, cy, r_out, r_in, points=5, rotation=-90):
    import math
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def crescent(cx, cy, r, bite_x, bite_y, bite_r):
    """Path data of the disc (cx, cy, r) less the disc (bite_x, bite_y,
    bite_r): a crescent moon, which shows the sky through its bite whatever
    the sky is (a bite painted in the sky's colour shows on a gradient)."""
    dx, dy = bite_x - cx, bite_y - cy
    d = math.hypot(dx, dy)
    a = (d * d + r * r - bite_r * bite_r) / (2 * d)
    h = math.sqrt(max(0.0, r * r - a * a))
    px, py = cx + a * dx / d, cy + a * dy / d
    x1, y1 = px - h * dy / d, py + h * dx / d
    x2, y2 = px + h * dy / d, py - h * dx / d
    # The outer arc the long way round, away from the bite; the bite's arc
    # back inside the disc.
    return (f"M {x1:.2f} {y1:.2f} A {r} {r} 0 1 1 {x2:.2f} {y2:.2f} "
            f"A {bite_r} {bite_r} 0 0 0 {x1:.2f} {y1:.2f} Z")
