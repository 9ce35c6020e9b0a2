"""Pictures of the outfit choice: the model, the ten outfits (which are also
the buttons of the outfit strip), the frame around the strip and the
background (shared with the truck puzzle)."""

from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art.people_draw import FRAME_H, FRAME_W, model, outfit
from art.veh_svg import circle, doc, flip, group, line, poly, rect

# The game draws an outfit 1 unit left of and 2 units below the model's
# position, so each outfit is drawn 1 right and 2 up in its picture to land
# exactly on the model.
OUTFIT_SHIFT = (1, -2)
# The strip sits 65 / 40 units from the frame's lower-left corner and is
# 606 x 560, so the frame is that with equal margins around it.
FRAME_SIZE = (65 * 2 + 606, 40 * 2 + 560)
# The frame's centre is placed 332 units in from the screen's right edge, so
# its last 36 units always lie beyond that edge: the panel is drawn docked to
# it, running off it, rather than with a right border that would be cut.


def model_picture():
    return doc(FRAME_W, FRAME_H, flip(FRAME_H, model()))


def outfit_picture(n, shift=OUTFIT_SHIFT):
    dx, dy = shift
    return doc(FRAME_W, FRAME_H, group(flip(FRAME_H, outfit(n)), f"translate({dx} {dy})"))


def strip_frame():
    """A locker-room panel with a hanging rail behind the outfits, docked to
    the screen's right edge."""
    w, h = FRAME_SIZE
    off = w + 40  # right ends past the picture: no corners there
    o = [rect(0, 0, w, h, P.UI_BLUE_DARK)]
    o.append(rect(10, 10, off, h - 10, P.UI_BLUE, 6, rx=30))
    o.append(rect(46, 26, off, h - 26, P.UI_CREAM, 6, rx=22))
    # rail and hooks along the top of the strip
    o.append(rect(60, 44, off, 60, P.CHROME, 4, rx=8))
    for x in range(120, w, 150):
        o.append(rect(x - 4, 60, x + 4, 78, P.CHROME_DARK, 3))
    # a soft floor stripe at the bottom
    o.append(rect(48, h - 80, off, h - 28, "#f3e6c9"))
    return doc(w, h, "".join(o))


def _bunting(y, w, left=0, right=None):
    right = w if right is None else right
    slope = 10 / (w + 40)
    o = [line(left - 20, y + slope * (left - 0), right + 20, y + slope * (right + 40), 4)]
    colours = (P.FIRE_RED, P.FIRE_YELLOW, P.UI_BLUE, P.UI_GREEN)
    first = -20 - 64 * ((-20 - (left - 20)) // 64)
    for x in range(first, right + 20, 64):
        i = (x + 20) // 64
        yy = y + slope * (x + 20)
        o.append(poly([(x + 6, yy), (x + 54, yy + 1), (x + 30, yy + 44)], colours[i % 4], 3))
    return "".join(o)


def _station_sides():
    """What a wide screen shows beside the band: a hose reel and an
    extinguisher on the left wall (behind the puzzle's list, beside the
    model), a notice board on the right."""
    o = [rect(-170, 300, -90, 316, P.CHROME_DARK, 3)]
    o.append(rect(-156, 316, -104, 450, P.FIRE_RED, 5, rx=18))
    o.append(rect(-148, 296, -112, 318, P.OUTLINE))
    o.append(rect(-144, 360, -116, 400, "#ffffff", 3, rx=6))
    o.append(circle(-250, 250, 66, P.FIRE_RED_DARK, 6))
    o.append(circle(-250, 250, 50, P.FIRE_RED, 5))
    o.append(circle(-250, 250, 30, P.FIRE_YELLOW, 5))
    o.append(circle(-250, 250, 12, P.CHROME_DARK, 4))
    o.append(rect(1090, 170, 1300, 330, P.WOOD, 6, rx=10))
    o.append(rect(1106, 186, 1284, 314, "#f3e6c9", 4, rx=6))
    for x, y, colour in ((1124, 200, "#ffffff"), (1196, 210, P.FIRE_YELLOW), (1150, 256, P.UI_BLUE)):
        o.append(rect(x, y, x + 64, y + 44, colour, 3, rx=4))
        o.append(circle(x + 32, y + 6, 5, P.FIRE_RED, 2))
    return "".join(o)


def station_wall():
    """Station interior: painted wall, brick wainscot, floor, bunting. The
    middle is calm so the model, the outlines and the strips read well."""
    w, h = 1027, 768
    o = [rect(LEFT, 0, RIGHT, h, "#fdf1d8")]
    o.append(rect(LEFT, 0, RIGHT, 14, P.FIRE_RED_DARK))
    o.append(_bunting(40, w, LEFT, RIGHT))
    # wall panels
    for x in range(-60 - 220 * 2, RIGHT + 60, 220):
        o.append(rect(x + 14, 130, x + 206, 470, "#f6e3c1", 3, rx=18, stroke="#ead3aa"))
    o.append(_station_sides())
    o.append(rect(LEFT, 470, RIGHT, 486, P.FIRE_RED))
    pat = (
        '<defs><pattern id="wbrick" width="80" height="40" patternUnits="userSpaceOnUse">'
        f'<rect width="80" height="40" fill="{P.BRICK}"/>'
        '<path d="M0 0H80M0 20H80M20 0V20M60 20V40" stroke="#b95a3a" stroke-width="3" fill="none"/>'
        "</pattern></defs>"
    )
    o.append(pat + rect(LEFT, 486, RIGHT, 640, "url(#wbrick)"))
    o.append(rect(LEFT, 640, RIGHT, h, "#d3dae0"))
    o.append(rect(LEFT, 640, RIGHT, 652, "#aeb8c1"))
    for x in range(-100 - 180 * 2, RIGHT + 100, 180):
        o.append(line(x, h, x + 120, 652, 4, stroke="#c2cad2"))
    # a station clock high on the wall, off to the side
    o.append(circle(930, 200, 46, "#ffffff", 6))
    o.append(line(930, 200, 930, 170, 5))
    o.append(line(930, 200, 952, 212, 5))
    return doc(WIDE_W, h, widened("".join(o)))


def pictures():
    out = {
        "UI/person_choose/model.png": model_picture(),
        "UI/person_choose/kuang.jpg": strip_frame(),
        "UI/person_choose/bg_ipad.jpg": station_wall(),
    }
    for n in range(1, 11):
        out[f"UI/person_choose/clothes_{n}.png"] = outfit_picture(n)
    return out
