"""The two rescued children, drawn once and posed three ways (climbing out of
a window, sitting in the hospital bed, standing for the souvenir picture),
so the boy (kind 1) and the girl (kind 2) are the same wherever they appear.

Everything is drawn in face units: origin midway between the eyes, y up, the
eyes 138 units apart. The hospital picture uses these units 1:1, which puts
the eyes, mouth and injuries exactly where the doctor scene lays its overlay
pictures."""

import re

from art.common import palette as P
from art.fx_svg import smooth_closed

BOY, GIRL = 1, 2

# Features in face units (x right, y up, origin between the eyes).
EYES = ((-69.0, 0.0), (69.0, 0.0))
EYE_RX, EYE_RY = 28.0, 33.0
MOUTH = {BOY: (1.0, -90.0), GIRL: (6.0, -100.0)}

SHIRT = {BOY: P.GRASS, GIRL: P.CLOTH_PINK}
SHIRT_DARK = {BOY: P.GRASS_DARK, GIRL: "#e0679b"}
HAIR = {BOY: P.HAIR_BROWN, GIRL: P.HAIR_BLONDE}
HAIR_DARK = {BOY: "#4e2b17", GIRL: "#d89f22"}
SHORTS = {BOY: P.UNIFORM_NAVY, GIRL: P.CLOTH_PINK}
BLUSH = "#ff9f9f"
PUPIL = "#3b2a26"

_PAIR = re.compile(r"(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)")


class Pen:
    """Draws face-unit shapes into SVG: X = ax + s*u, Y = ay - s*v."""

    def __init__(self, ax, ay, s):
        self.ax, self.ay, self.s = ax, ay, s
        self.out = max(2.5, min(6.0, 6.0 * s * 1.6))
        self.thin = max(1.5, min(3.0, 3.0 * s * 1.6))

    def X(self, u):
        return self.ax + self.s * u

    def Y(self, v):
        return self.ay - self.s * v

    def _st(self, sw, colour=P.OUTLINE):
        if sw is None:
            sw = self.out
        if not sw:
            return 'stroke="none"'
        return (
            f'stroke="{colour}" stroke-width="{sw:.2f}" stroke-linejoin="round" '
            'stroke-linecap="round"'
        )

    def d(self, text):
        """Transforms every "u,v" pair of absolute path data."""
        return _PAIR.sub(lambda m: f"{self.X(float(m[1])):.1f},{self.Y(float(m[2])):.1f}", text)

    def path(self, text, fill, sw=None, extra="", colour=P.OUTLINE):
        return f'<path d="{self.d(text)}" fill="{fill}" {self._st(sw, colour)} {extra}/>'

    def blob(self, points, fill, sw=None, extra=""):
        pts = [(self.X(u), self.Y(v)) for u, v in points]
        return f'<path d="{smooth_closed(pts)}" fill="{fill}" {self._st(sw)} {extra}/>'

    def ellipse(self, u, v, rx, ry, fill, sw=None, extra=""):
        return (
            f'<ellipse cx="{self.X(u):.1f}" cy="{self.Y(v):.1f}" rx="{rx * self.s:.1f}" '
            f'ry="{ry * self.s:.1f}" fill="{fill}" {self._st(sw)} {extra}/>'
        )

    def circle(self, u, v, r, fill, sw=None, extra=""):
        return self.ellipse(u, v, r, r, fill, sw, extra)

    def limb(self, points, width, fill):
        """A rounded limb along a polyline: outline first, then the fill."""
        d = "M" + " L".join(f"{u},{v}" for u, v in points)
        w = width * self.s
        return (
            f'<path d="{self.d(d)}" fill="none" stroke="{P.OUTLINE}" '
            f'stroke-width="{w + 2 * self.out:.1f}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{self.d(d)}" fill="none" stroke="{fill}" stroke-width="{w:.1f}" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
        )


# --- head ------------------------------------------------------------------


def _hair_back(pen, kind):
    if kind == GIRL:
        body = ""
        for side in (-1, 1):
            body += pen.blob(
                [(side * 150, 10), (side * 205, -20), (side * 215, -90), (side * 185, -130),
                 (side * 160, -80), (side * 140, -30)],
                HAIR[kind],
            )
            # a bow where the pigtail is tied: two loops and a knot
            body += pen.path(
                f"M{side * 160},15 L{side * 140},48 L{side * 178},40 Z", P.MEDICAL_RED
            ) + pen.path(
                f"M{side * 160},15 L{side * 150},-16 L{side * 188},-4 Z", P.MEDICAL_RED
            ) + pen.circle(side * 160, 15, 10, P.MEDICAL_RED)
        body += pen.ellipse(0, 5, 150, 125, HAIR[kind])
        return body
    return pen.ellipse(0, 10, 146, 120, HAIR[kind])


def _hair_front(pen, kind):
    if kind == GIRL:
        return pen.path(
            "M-142,0 C-150,90 -80,128 0,128 C90,128 150,90 142,0 "
            "C120,40 90,62 40,62 C60,80 20,70 0,58 C-40,66 -90,60 -142,0 Z",
            HAIR[kind],
        ) + pen.path("M-60,105 C-20,120 30,118 60,104", "none", sw=pen.thin,
                     colour=HAIR_DARK[kind])
    return pen.path(
        "M-146,0 C-156,100 -70,134 0,132 C60,134 120,118 146,10 "
        "L120,50 L100,62 L80,52 L60,70 L40,56 L18,72 L0,58 L-24,70 L-44,56 "
        "L-66,68 L-86,52 L-108,62 L-126,46 Z",
        HAIR[kind],
    ) + pen.path("M-20,128 L-8,162 L12,130 Z", HAIR[kind])


def _eye(pen, u, v):
    return (
        pen.ellipse(u, v, EYE_RX, EYE_RY, "#ffffff")
        + pen.circle(u + 3, v - 4, 18, PUPIL, sw=0)
        + pen.circle(u + 9, v + 4, 6, "#ffffff", sw=0)
    )


def mouth_closed(pen, kind):
    u, v = MOUTH[kind]
    if kind == GIRL:
        return pen.path(
            f"M{u - 22},{v + 6} Q{u},{v - 16} {u + 22},{v + 6} Q{u},{v - 2} {u - 22},{v + 6} Z",
            "#c94a5a", sw=pen.thin,
        )
    return pen.path(f"M{u - 26},{v + 8} Q{u},{v - 16} {u + 26},{v + 8}", "none", sw=pen.out)


def mouth_open(pen, kind):
    """The "say aah" mouth shown while a mouth tool is held."""
    u, v = MOUTH[kind]
    return (
        pen.ellipse(u, v, 25, 21, "#7a2430")
        + pen.path(f"M{u - 16},{v - 10} Q{u},{v + 2} {u + 16},{v - 10} Q{u},{v - 22} {u - 16},{v - 10} Z",
                   "#ff7b8a", sw=0)
        + pen.path(f"M{u - 14},{v + 16} L{u + 14},{v + 16}", "none", sw=pen.thin * 2,
                   colour="#ffffff")
    )


def head(pen, kind, worried=False):
    body = _hair_back(pen, kind)
    for side in (-1, 1):
        body += pen.circle(side * 142, -30, 24, P.SKIN)
    body += pen.ellipse(0, -22, 140, 128, P.SKIN)
    body += pen.ellipse(-108, -52, 20, 12, BLUSH, sw=0, extra='opacity="0.8"')
    body += pen.ellipse(112, -52, 20, 12, BLUSH, sw=0, extra='opacity="0.8"')
    body += _hair_front(pen, kind)
    for u, v in EYES:
        body += _eye(pen, u, v)
        lift = 8 if worried else 0
        inner = -1 if u < 0 else 1
        body += pen.path(
            f"M{u - 22},{46 + (lift if inner > 0 else 0)} Q{u},{56} {u + 22},{46 + (lift if inner < 0 else 0)}",
            "none", sw=pen.thin * 1.6,
        )
    body += pen.path("M-6,-40 Q4,-54 14,-40", "none", sw=pen.thin * 1.4)
    return body


# --- bodies ----------------------------------------------------------------


def _shirt(pen, kind, top=-140, bottom=-300):
    colour = SHIRT[kind]
    if kind == GIRL:
        return pen.path(
            f"M-70,{top} L70,{top} C100,{top - 20} 118,{top - 60} 112,{top - 90} "
            f"L140,{bottom - 60} L-140,{bottom - 60} L-112,{top - 90} "
            f"C-118,{top - 60} -100,{top - 20} -70,{top} Z",
            colour,
        ) + pen.path(f"M-30,{top} Q0,{top - 26} 30,{top}", "none", sw=pen.thin,
                     colour="#ffffff")
    return pen.path(
        f"M-66,{top} L66,{top} C104,{top - 16} 118,{top - 50} 112,{top - 80} "
        f"L108,{bottom} L-108,{bottom} L-112,{top - 80} C-118,{top - 50} -104,{top - 16} -66,{top} Z",
        colour,
    ) + pen.path(
        # a star on the T-shirt
        "M0,-190 L10,-212 L34,-214 L16,-230 L22,-254 L0,-241 L-22,-254 L-16,-230 L-34,-214 L-10,-212 Z",
        P.FIRE_YELLOW, sw=pen.thin,
    )


def _legs(pen, kind, spread=40):
    body = ""
    if kind == BOY:
        body += pen.path("M-108,-300 L108,-300 L112,-370 L8,-370 L0,-340 L-8,-370 L-112,-370 Z",
                         SHORTS[kind])
    for side in (-1, 1):
        x = side * spread
        body += pen.limb([(x, -350), (x + side * 6, -460)], 46, P.SKIN)
        body += pen.ellipse(x + side * 14, -476, 42, 22, P.FIRE_RED if kind == BOY else P.UI_BLUE)
    return body


def standing(pen, kind, arms_up=False):
    """Whole child, feet at y = -500 face units."""
    body = _legs(pen, kind)
    if arms_up:
        arms = [[(-100, -170), (-150, -80), (-165, 30)], [(100, -170), (150, -80), (165, 30)]]
    else:
        # waving with one hand, the other relaxed by the side
        arms = [[(-100, -170), (-175, -160), (-195, -70)], [(100, -170), (135, -250), (140, -310)]]
    for pts in arms:
        body += pen.limb(pts, 44, P.SKIN)
    for pts in arms:
        body += pen.limb(pts[:2], 50, SHIRT[kind])
        hu, hv = pts[-1]
        body += pen.circle(hu, hv, 26, P.SKIN)
    body += _shirt(pen, kind)
    body += pen.ellipse(0, -148, 36, 14, P.SKIN_SHADE, sw=0)
    body += head(pen, kind, worried=arms_up)
    if not arms_up:
        # the waving hand stays in front of the girl's pigtail
        hu, hv = arms[0][-1]
        body += pen.limb([arms[0][1], arms[0][2]], 44, P.SKIN) + pen.circle(hu, hv, 26, P.SKIN)
    if arms_up:
        # a worried "oh!" mouth for the window
        u, v = MOUTH[kind]
        body += pen.ellipse(u, v, 16, 20, "#7a2430")
    else:
        u, v = MOUTH[kind]
        body += pen.path(
            f"M{u - 34},{v + 10} Q{u},{v - 34} {u + 34},{v + 10} Z", "#7a2430", sw=pen.out
        ) + pen.path(f"M{u - 16},{v - 12} Q{u},{v - 2} {u + 16},{v - 12} Q{u},{v - 22} {u - 16},{v - 12} Z",
                     "#ff7b8a", sw=0)
    return body


def sitting(pen, kind):
    """Child sitting up in the hospital bed: the right hand (viewer's left)
    held up in front of the chest, the other arm hanging by the side."""
    body = pen.path(
        "M-250,-300 C-200,-250 200,-250 250,-300 L250,-410 L-250,-410 Z", P.HOSPITAL_WHITE
    )
    body += _shirt(pen, kind, bottom=-330)
    # arm hanging on the viewer's right: upper arm carries the x-ray spot
    body += pen.limb([(104, -160), (120, -230), (128, -300)], 46, SHIRT[kind])
    body += pen.limb([(128, -300), (126, -330)], 40, P.SKIN)
    body += pen.circle(126, -336, 24, P.SKIN)
    body += pen.limb([(104, -160), (120, -230)], 50, SHIRT[kind])
    # arm on the viewer's left, hand raised to show the splinter
    body += pen.limb([(-104, -160), (-126, -250)], 50, SHIRT[kind])
    body += pen.limb([(-126, -250), (-40, -212)], 42, P.SKIN)
    body += pen.limb([(-126, -250), (-100, -238)], 50, SHIRT[kind])
    body += pen.ellipse(22, -190, 34, 30, P.SKIN)
    for k, (fu, fv) in enumerate(((44, -160), (54, -175), (58, -193), (56, -210))):
        body += pen.ellipse(fu, fv, 14, 9, P.SKIN, sw=pen.thin * 1.4)
    body += pen.ellipse(-2, -166, 10, 16, P.SKIN, sw=pen.thin * 1.4)
    # blanket over the legs
    body += pen.path(
        "M-260,-300 C-120,-270 120,-270 260,-300 L260,-420 L-260,-420 Z", P.HOSPITAL_MINT
    )
    body += pen.path("M-260,-330 C-120,-300 120,-300 260,-330", "none", sw=pen.thin * 2,
                     colour="#8fd6c2")
    body += pen.ellipse(0, -148, 36, 14, P.SKIN_SHADE, sw=0)
    body += head(pen, kind)
    body += mouth_closed(pen, kind)
    return body
