"""Pictures of the souvenir page: the background under the fireworks, the
chosen vehicle, and the dressed firefighter (a smaller model with outfits
that fit it exactly, like those of the outfit choice)."""

import random

from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art.people_draw import FRAME_H, FRAME_W, model, outfit
from art.veh_svg import circle, doc, ellipse, flip, group, path, poly, rect
from art.ui_svg import crescent
from art.veh_view import fitted

SHARE_SCALE = 0.85
SHARE_W, SHARE_H = int(FRAME_W * SHARE_SCALE), int(FRAME_H * SHARE_SCALE)
# The outfit goes 1 unit below the model's position: drawn 1 up to fit.
SHARE_OUTFIT_SHIFT = (0, -1)
SHARE_CAR_SIZE = (600, 400)


def _person(body, shift=(0, 0)):
    dx, dy = shift
    inner = group(flip(FRAME_H, body), f"translate({dx} {dy}) scale({SHARE_SCALE})")
    return doc(SHARE_W, SHARE_H, inner)


def share_model():
    return _person(model(6.0 / SHARE_SCALE))


def share_clothes(n):
    return _person(outfit(n, 6.0 / SHARE_SCALE), SHARE_OUTFIT_SHIFT)


def share_car(n):
    w, h = SHARE_CAR_SIZE
    body, _ = fitted(n, w, h, outline=6.0, margin=8, bottom=True)
    return doc(w, h, body)


def _town(o, rnd, x, end):
    """Houses with roofs and lit windows from x until past `end`."""
    while x < end:
        bw = rnd.randint(70, 120)
        bh = rnd.randint(70, 170)
        top = 500 - bh
        o.append(rect(x, top, x + bw, 520, "#3a4088", 3, stroke="#2a2f66"))
        if rnd.random() < 0.6:
            o.append(poly([(x - 8, top), (x + bw / 2, top - bw * 0.42), (x + bw + 8, top)], "#4a3f78", 3,
                          stroke="#2a2f66"))
        for wy in range(top + 16, 480, 34):
            for wx in range(x + 14, x + bw - 22, 30):
                if rnd.random() < 0.6:
                    o.append(rect(wx, wy, wx + 14, wy + 18, P.FIRE_YELLOW, rx=3, extra=' opacity="0.85"'))
        x += bw + rnd.randint(6, 22)


def share_background():
    """A night sky for the fireworks over a little town, and a green in front;
    the town and the green run on at the sides, for the wide screens."""
    w, h = 1027, 768
    o = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
         f'<stop offset="0" stop-color="{P.SKY_NIGHT}"/><stop offset="1" stop-color="#5a5fb0"/>'
         "</linearGradient></defs>"]
    o.append(rect(LEFT, 0, RIGHT, h, "url(#sky)"))
    rnd = random.Random(7)
    for _ in range(70):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, 420), rnd.choice((1.5, 2, 2.5, 3.5))
        o.append(circle(x, y, r, "#fff7d6", extra=' opacity="0.85"'))
    sides = random.Random(8)
    for _ in range(46):
        x = sides.choice((sides.uniform(LEFT, 0), sides.uniform(w, RIGHT)))
        y, r = sides.uniform(0, 420), sides.choice((1.5, 2, 2.5, 3.5))
        o.append(circle(x, y, r, "#fff7d6", extra=' opacity="0.85"'))
    o.append(path(crescent(880, 110, 46, 900, 96, 40), P.FLAME_CORE))
    # a friendly little town in the distance, on past the band at the sides
    _town(o, sides, LEFT - 30, -30)
    _town(o, sides, w + 30, RIGHT + 30)
    _town(o, rnd, -30, w + 30)
    # the green with a path in the middle
    o.append(path(f"M{LEFT} 470 Q{LEFT / 2} 490 0 500 Q{w / 2} 440 {w} 500 "
                  f"Q{w + (RIGHT - w) / 2} 490 {RIGHT} 470 V{h} H{LEFT} Z", P.GRASS))
    o.append(path(f"M{LEFT} 540 Q{LEFT / 2} 550 0 560 Q{w / 2} 520 {w} 560 "
                  f"Q{w + (RIGHT - w) / 2} 550 {RIGHT} 540 V{h} H{LEFT} Z", P.GRASS_DARK,
                  extra=' opacity="0.35"'))
    o.append(poly([(440, 470), (590, 470), (760, h), (270, h)], "#e7d3a8"))
    for fx, fy in ((90, 640), (960, 660), (60, 740), (990, 730), (-200, 690), (-120, 620),
                   (1150, 640), (1260, 720)):
        for k in range(5):
            o.append(ellipse(fx + (k - 2) * 12, fy, 9, 14, (P.FIRE_YELLOW, P.UI_RED)[k % 2]))
        o.append(circle(fx, fy, 7, "#ffffff"))
    return doc(WIDE_W, h, widened("".join(o)))


def pictures():
    out = {
        "UI/finish_page/share_bg_ipad.jpg": share_background(),
        "UI/finish_page/share_model.png": share_model(),
    }
    for n in range(1, 7):
        out[f"UI/finish_page/share_car_{n}.png"] = share_car(n)
    for n in range(1, 11):
        out[f"UI/finish_page/share_clothes_{n}.png"] = share_clothes(n)
    return out
