"""The firefighter model and the ten outfits that dress it.

Both are drawn in the same 280 x 560 frame (y up, feet at the bottom): an
outfit drawn in that frame covers the model's plain base clothes exactly, and
leaves the face and (without gloves) the hands to show through."""

import math

from art.common import palette as P
from art.veh_svg import arc_points, circle, ellipse, line, path, poly, rect, rounded_poly
from art.veh_parts import beam

FRAME_W, FRAME_H = 280, 560
LW = 6.0
CX = 140

CHEEK = "#ff9f9f"
WHITE = P.FOAM


def _smile(cx, cy, w, lw):
    pts = arc_points(cx, cy + w * 0.6, w, 235, 305, 12)
    return poly(pts, "none", lw, closed=False)


def model(lw=LW):
    """A cheerful child in a plain vest and shorts, ready to be dressed."""
    o = [ellipse(CX, 12, 100, 12, P.SHADOW)]
    # legs and shoes
    for x0, x1 in ((100, 134), (146, 180)):
        o.append(rect(x0, 38, x1, 170, P.SKIN, lw))
        o.append(rect(x0, 38, x1, 62, WHITE, lw * 0.6))
    o.append(ellipse(114, 26, 32, 16, P.UI_RED, lw))
    o.append(ellipse(166, 26, 32, 16, P.UI_RED, lw))
    # arms behind the vest
    o.append(beam(96, 350, 66, 222, 30, P.SKIN, lw))
    o.append(beam(184, 350, 214, 222, 30, P.SKIN, lw))
    o.append(circle(64, 210, 18, P.SKIN, lw))
    o.append(circle(216, 210, 18, P.SKIN, lw))
    # shorts and vest
    o.append(rect(92, 150, 188, 222, P.UNIFORM_NAVY, lw, rx=10))
    o.append(line(140, 158, 140, 200, lw * 0.6))
    o.append(poly(rounded_poly([(94, 212), (94, 350), (116, 366), (164, 366), (186, 350), (186, 212)], 16),
                  WHITE, lw))
    o.append(rect(120, 240, 160, 280, P.FIRE_RED, lw * 0.6, rx=8))
    # neck, head, ears, hair, face
    o.append(rect(126, 350, 154, 376, P.SKIN_SHADE, lw * 0.8))
    o.append(circle(68, 440, 15, P.SKIN, lw))
    o.append(circle(212, 440, 15, P.SKIN, lw))
    o.append(circle(CX, 440, 74, P.SKIN, lw))
    hair = [(62, 446)] + arc_points(CX, 440, 78, 175, 5, 20) + [(218, 446), (200, 470), (170, 478),
                                                               (150, 462), (128, 480), (96, 474)]
    o.append(poly(rounded_poly(hair, 10, 4), P.HAIR_BROWN, lw))
    for x in (112, 168):
        o.append(ellipse(x, 438, 10, 13, P.OUTLINE))
        o.append(circle(x + 3, 443, 3.5, "#ffffff"))
    o.append(ellipse(98, 410, 14, 9, CHEEK, extra=' opacity="0.8"'))
    o.append(ellipse(182, 410, 14, 9, CHEEK, extra=' opacity="0.8"'))
    o.append(ellipse(CX, 420, 7, 5, P.SKIN_SHADE))
    o.append(_smile(CX, 392, 26, lw * 0.8))
    return "".join(o)


# -- outfit pieces ------------------------------------------------------------

def _boots(fill, lw, cuff=None):
    o = []
    for x0, x1 in ((78, 138), (142, 202)):
        o.append(poly(rounded_poly([(x0, 8), (x0, 92), (x1 - 4, 92), (x1, 8)], 10), fill, lw))
        o.append(rect(x0 - 2, 6, x1 + 2, 20, P.OUTLINE, 0, rx=6))
        if cuff:
            o.append(rect(x0, 76, x1 - 3, 92, cuff, lw * 0.6, rx=4))
    return "".join(o)


def _trousers(fill, lw, stripe=None):
    o = [poly(rounded_poly([(86, 84), (86, 226), (194, 226), (194, 84), (144, 84), (140, 150),
                            (136, 84)], 12), fill, lw)]
    if stripe:
        for x0, x1 in ((88, 135), (145, 192)):
            o.append(rect(x0, 112, x1, 124, stripe, lw * 0.4))
    return "".join(o)


def _coat(fill, lw, length=150, stripe=None, stripe2=None, zip_colour=None, collar=None):
    o = []
    # sleeves first: the coat's shoulders cover their tops
    o.append(beam(98, 354, 64, 226, 50, fill, lw))
    o.append(beam(182, 354, 216, 226, 50, fill, lw))
    body = rounded_poly([(84, 378), (196, 378), (218, length), (62, length)], 22)
    o.append(poly(body, fill, lw))
    if stripe:
        for y in (length + 34, 300):
            o.append(rect(66 + (y - length) * 0.09, y, 214 - (y - length) * 0.09, y + 16, stripe, lw * 0.45))
            if stripe2:
                o.append(rect(66 + (y - length) * 0.09, y + 5, 214 - (y - length) * 0.09, y + 11, stripe2))
        for (ax, ay, bx, by) in ((72, 258, 60, 240), (208, 258, 220, 240)):
            o.append(beam(ax, ay, bx, by, 46, stripe, lw * 0.45))
    o.append(line(CX, length + 4, CX, 372, lw * 0.7, stroke=zip_colour or P.OUTLINE))
    if collar:
        o.append(poly([(104, 382), (140, 350), (176, 382), (164, 392), (116, 392)], collar, lw))
    return "".join(o)


def _gloves(fill, lw):
    return circle(64, 210, 22, fill, lw) + circle(216, 210, 22, fill, lw)


def _badge(cx, cy, fill, lw, r=16):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(90 + 36 * i)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, lw * 0.6)


def _classic_helmet(fill, lw, shield=P.FIRE_YELLOW):
    """Dome with a wide brim and a front shield."""
    o = [ellipse(CX, 470, 112, 22, fill, lw)]
    dome = [(58, 478)] + arc_points(CX, 478, 82, 180, 0, 24) + [(222, 478)]
    o.append(poly(dome, fill, lw))
    o.append(line(CX, 480, CX, 556, lw * 0.6, stroke=P.OUTLINE))
    o.append(poly(rounded_poly([(118, 480), (162, 480), (166, 530), (140, 546), (114, 530)], 8),
                  shield, lw * 0.8))
    o.append(_badge(CX, 510, P.FIRE_RED, lw, 11))
    o.append(ellipse(104, 530, 12, 18, "#ffffff", extra=' opacity="0.45"'))
    return "".join(o)


def _modern_helmet(fill, lw, visor=True):
    """Round dome with a clear visor pushed up over the forehead."""
    o = []
    dome = [(62, 462)] + arc_points(CX, 468, 80, 185, -5, 24) + [(218, 462)]
    o.append(poly(rounded_poly(dome, 8, 3), fill, lw))
    o.append(rect(60, 456, 220, 474, P.OUTLINE, 0, rx=8))
    if visor:
        o.append(poly(rounded_poly([(78, 474), (202, 474), (196, 506), (84, 506)], 10), P.GLASS, lw * 0.7,
                      extra=' fill-opacity="0.85"'))
    o.append(rect(130, 520, 150, 548, P.REFLECTIVE, lw * 0.5, rx=4))
    o.append(ellipse(100, 520, 12, 16, "#ffffff", extra=' opacity="0.45"'))
    return "".join(o)


def _cap(fill, lw, mark=None):
    o = [ellipse(CX, 478, 86, 12, fill, lw)]
    dome = [(60, 480)] + arc_points(CX, 480, 78, 180, 0, 20) + [(220, 480)]
    o.append(poly(dome, fill, lw))
    o.append(poly(rounded_poly([(70, 480), (40, 466), (112, 464)], 6), fill, lw))
    if mark:
        o.append(mark)
    return "".join(o)


def _hood(fill, lw):
    """A heat-proof hood with a golden window for the face."""
    outer = [(50, 380)] + arc_points(CX, 440, 96, 200, -20, 30) + [(230, 380)]
    window_ = rounded_poly([(78, 378), (78, 470), (202, 470), (202, 378)], 30)
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in outer) + " Z "
    d += "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in window_) + " Z"
    o = [path(d, fill, lw, extra=' fill-rule="evenodd"')]
    o.append(poly(window_, P.FIRE_YELLOW, lw * 0.8, extra=' fill-opacity="0.25"'))
    o.append(poly([(96, 386), (112, 386), (150, 462), (134, 462)], "#ffffff", extra=' opacity="0.35"'))
    return "".join(o)


def _vest(fill, lw):
    o = [poly(rounded_poly([(80, 200), (80, 352), (112, 372), (118, 300), (162, 300), (168, 372),
                            (200, 352), (200, 200)], 14), fill, lw)]
    for y in (226, 262):
        o.append(rect(82, y, 198, y + 12, WHITE, lw * 0.4))
    return "".join(o)


def _harness(lw):
    return (line(96, 370, 180, 170, 12, stroke=P.OUTLINE) + line(96, 370, 180, 170, 7, stroke=P.FIRE_YELLOW)
            + line(184, 370, 100, 170, 12, stroke=P.OUTLINE) + line(184, 370, 100, 170, 7, stroke=P.FIRE_YELLOW)
            + rect(80, 176, 200, 196, P.OUTLINE, 0, rx=6) + rect(128, 174, 152, 198, P.CHROME, lw * 0.5, rx=4))


def _cross(cx, cy, s, fill):
    return rect(cx - s * 0.3, cy - s, cx + s * 0.3, cy + s, fill) + rect(cx - s, cy - s * 0.3, cx + s, cy + s * 0.3, fill)


OUTFIT_NAMES = {
    1: "tan turnout gear, red helmet",
    2: "navy turnout gear, yellow helmet with visor",
    3: "red chief's coat, white helmet",
    4: "yellow coat, red helmet with visor",
    5: "orange rescue overall with harness",
    6: "silver heat suit with hood",
    7: "green forest firefighter",
    8: "blue water rescue suit with life vest",
    9: "mint paramedic with red cap",
    10: "black coat with golden helmet",
}


def outfit(n, lw=LW):
    o = []
    if n == 1:
        o += [_boots(P.TYRE, lw), _trousers(P.UNIFORM_TAN, lw, P.REFLECTIVE),
              _coat(P.UNIFORM_TAN, lw, stripe=P.REFLECTIVE, stripe2=P.CHROME, collar=P.UNIFORM_TAN),
              _gloves(P.TYRE, lw), _classic_helmet(P.FIRE_RED, lw)]
    elif n == 2:
        o += [_boots(P.TYRE, lw, cuff=P.FIRE_YELLOW), _trousers(P.UNIFORM_NAVY, lw, P.REFLECTIVE),
              _coat(P.UNIFORM_NAVY, lw, stripe=P.REFLECTIVE, stripe2=P.CHROME, zip_colour=P.FIRE_YELLOW,
                    collar=P.UNIFORM_NAVY),
              _gloves(P.FIRE_YELLOW, lw), _modern_helmet(P.FIRE_YELLOW, lw)]
    elif n == 3:
        o += [_boots(P.OUTLINE, lw), _trousers(P.FIRE_RED_DARK, lw),
              _coat(P.FIRE_RED, lw, length=140, stripe=WHITE, collar=WHITE),
              "".join(circle(122, y, 6, P.FIRE_YELLOW, lw * 0.5) for y in (200, 250, 300, 350)),
              "".join(circle(158, y, 6, P.FIRE_YELLOW, lw * 0.5) for y in (200, 250, 300, 350)),
              _classic_helmet(WHITE, lw, shield=P.FIRE_RED)]
    elif n == 4:
        o += [_boots(P.FIRE_RED_DARK, lw), _trousers(P.FIRE_YELLOW, lw, P.CHROME),
              _coat(P.FIRE_YELLOW, lw, stripe=P.CHROME, stripe2=WHITE, collar=P.FIRE_YELLOW),
              _gloves(P.FIRE_RED, lw), _modern_helmet(P.FIRE_RED, lw)]
    elif n == 5:
        o += [_boots(P.TYRE, lw), _trousers(P.FIRE_ORANGE, lw, WHITE),
              _coat(P.FIRE_ORANGE, lw, length=200, stripe=WHITE, collar=P.FIRE_ORANGE), _harness(lw),
              _gloves(P.TYRE, lw), _modern_helmet(WHITE, lw, visor=False)]
    elif n == 6:
        o += [_boots(P.CHROME_DARK, lw), _trousers(P.CHROME, lw, P.CHROME_DARK),
              _coat(P.CHROME, lw, stripe=P.CHROME_DARK, collar=None),
              _gloves(P.CHROME_DARK, lw), _hood(P.CHROME, lw)]
    elif n == 7:
        o += [_boots(P.WOOD, lw), _trousers(P.GRASS_DARK, lw),
              _coat(P.GRASS, lw, length=170, stripe=P.REFLECTIVE, collar=P.GRASS),
              rect(96, 300, 126, 332, P.GRASS_DARK, lw * 0.6, rx=4), rect(154, 300, 184, 332, P.GRASS_DARK, lw * 0.6, rx=4),
              _gloves(P.WOOD, lw), _classic_helmet(P.FIRE_YELLOW, lw, shield=P.GRASS)]
    elif n == 8:
        o += [_boots(P.TYRE, lw), _trousers(P.UI_BLUE, lw),
              _coat(P.UI_BLUE, lw, length=170, collar=P.UI_BLUE_DARK), _vest(P.FIRE_ORANGE, lw),
              _gloves(P.TYRE, lw), _modern_helmet(WHITE, lw, visor=True)]
    elif n == 9:
        o += [_boots(P.OUTLINE, lw), _trousers(P.HOSPITAL_MINT, lw, P.REFLECTIVE),
              _coat(P.HOSPITAL_MINT, lw, length=160, stripe=P.REFLECTIVE, collar=WHITE),
              circle(CX, 318, 26, WHITE, lw * 0.6), _cross(CX, 318, 18, P.MEDICAL_RED),
              _cap(P.MEDICAL_RED, lw, mark=_cross(CX, 510, 14, WHITE))]
    else:
        o += [_boots(P.TYRE, lw, cuff=P.REFLECTIVE), _trousers(P.TYRE, lw, P.REFLECTIVE),
              _coat("#3a3a46", lw, stripe=P.REFLECTIVE, stripe2=P.CHROME, zip_colour=P.FIRE_YELLOW,
                    collar="#3a3a46"),
              _badge(108, 344, P.FIRE_YELLOW, lw, 14),
              _gloves(P.FIRE_RED, lw), _classic_helmet(P.FIRE_YELLOW, lw, shield=P.TYRE)]
    return "".join(o)
