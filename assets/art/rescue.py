"""Rescue-net pictures: the two firefighters holding the net (two walking
frames), the children who climb out of the windows, the hint hand and arrow,
and the feedback panels (try again, play again? yes / no)."""

from art.common import palette as P
from art.doc_child import Pen, standing
from art.fx_svg import OUT, circle, ellipse, f, line, path, rect, svg

# The game tests the net by a 200 x 30 area centred at (width / 2, 50) of
# this picture (y up), so the net's trampoline is drawn right there.
FIREMEN_W, FIREMEN_H = 360, 200
NET_CX, NET_CY = FIREMEN_W / 2, FIREMEN_H - 50  # SVG coordinates
NET_RX, NET_RY = 112, 22

# A climbing person shows through a 100 x 200 opening; it stays narrower
# than the opening and short enough to stand in the drawn window.
CHILD_W, CHILD_H = 84, 150


def _fireman(cx, feet, step, facing):
    """One firefighter, chibi proportions, reaching towards the net with both
    hands. `step` swings the legs so the two frames walk."""
    s = ""
    # legs
    for side, lift in ((-1, step), (1, -step)):
        x = cx + side * 13
        s += line(x, feet - 52, x + lift * 6, feet - 8 - max(0, lift) * 6, sw=26, colour=OUT)
        s += line(x, feet - 52, x + lift * 6, feet - 8 - max(0, lift) * 6, sw=18, colour=P.UNIFORM_NAVY)
        bx = x + lift * 6
        by = feet - 6 - max(0, lift) * 6
        s += ellipse(bx + facing * 5, by, 15, 8, P.TYRE, sw=P.OUTLINE_THIN)
    # coat
    top = feet - 118
    s += path(
        f"M{f(cx - 30)},{f(top + 8)} Q{f(cx)},{f(top - 4)} {f(cx + 30)},{f(top + 8)} "
        f"L{f(cx + 36)},{f(feet - 46)} L{f(cx - 36)},{f(feet - 46)} Z",
        P.UNIFORM_NAVY,
    )
    s += rect(cx - 34, feet - 66, 68, 9, P.REFLECTIVE, sw=P.OUTLINE_THIN)
    s += rect(cx - 31, top + 30, 62, 8, P.REFLECTIVE, sw=P.OUTLINE_THIN)
    # arms reaching to the net rim
    hand_x = cx + facing * 46
    hand_y = NET_CY - 4
    for off in (-1, 1):
        sx = cx + off * 26
        s += line(sx, top + 16, hand_x, hand_y + off * 2, sw=20, colour=OUT)
        s += line(sx, top + 16, hand_x, hand_y + off * 2, sw=13, colour=P.UNIFORM_NAVY)
    # head and helmet
    hy = top - 30
    s += circle(cx, hy, 27, P.SKIN)
    s += circle(cx + facing * 9, hy + 2, 4, OUT, sw=0)
    s += circle(cx + facing * 22, hy + 2, 4, OUT, sw=0)
    s += path(f"M{f(cx + facing * 8)},{f(hy + 14)} q{f(facing * 8)},6 {f(facing * 16)},0", "none", sw=P.OUTLINE_THIN)
    s += circle(cx - facing * 4, hy + 10, 5, "#ff9f9f", sw=0)
    s += path(
        f"M{f(cx - 32)},{f(hy - 6)} Q{f(cx - 30)},{f(hy - 42)} {f(cx)},{f(hy - 42)} "
        f"Q{f(cx + 30)},{f(hy - 42)} {f(cx + 32)},{f(hy - 6)} Z",
        P.FIRE_RED,
    )
    s += path(
        f"M{f(cx - 40)},{f(hy - 4)} L{f(cx + 40)},{f(hy - 4)} L{f(cx + 38)},{f(hy - 12)} L{f(cx - 38)},{f(hy - 12)} Z",
        P.FIRE_RED_DARK,
        sw=P.OUTLINE_THIN,
    )
    s += rect(cx - 8, hy - 38, 16, 16, P.FIRE_YELLOW, sw=P.OUTLINE_THIN, rx=4)
    return s


def _net(bounce):
    cy = NET_CY + bounce
    s = ellipse(NET_CX, cy + 30, 96, 8, P.SHADOW, sw=0)
    # legs of the round net frame
    for dx in (-80, 80):
        s += line(NET_CX + dx, cy + 8, NET_CX + dx * 0.9, cy + 26, sw=6)
    s += ellipse(NET_CX, cy, NET_RX, NET_RY, P.FIRE_RED, sw=P.OUTLINE_WIDTH)
    s += ellipse(NET_CX, cy - 2, NET_RX - 14, NET_RY - 7, "#ffffff", sw=P.OUTLINE_THIN)
    mesh = "".join(
        line(NET_CX + k * 16, cy - 2 - 14, NET_CX + k * 16, cy - 2 + 14, sw=1.5, colour="#9aa7b5")
        for k in range(-5, 6)
    )
    mesh += "".join(
        line(NET_CX - 96, cy - 2 + k * 6, NET_CX + 96, cy - 2 + k * 6, sw=1.5, colour="#9aa7b5")
        for k in range(-2, 3)
    )
    s += (
        f'<clipPath id="mesh"><ellipse cx="{f(NET_CX)}" cy="{f(cy - 2)}" rx="{NET_RX - 15}" '
        f'ry="{NET_RY - 8}"/></clipPath><g clip-path="url(#mesh)">{mesh}</g>'
    )
    s += ellipse(NET_CX, cy - 2, 22, 6, P.FIRE_RED, sw=P.OUTLINE_THIN)
    return s


def firemen(frame):
    step = 1 if frame == 1 else -1
    body = _fireman(40, FIREMEN_H - 4, step, 1)
    body += _fireman(FIREMEN_W - 40, FIREMEN_H - 4, -step, -1)
    body += _net(0 if frame == 1 else 3)
    return svg(FIREMEN_W, FIREMEN_H, body)


def climbing_child(kind):
    pen = Pen(CHILD_W / 2, 46, 0.2)
    return svg(CHILD_W, CHILD_H, standing(pen, kind, arms_up=True))


# --- hint ------------------------------------------------------------------


def hand():
    """A pointing hand, fingertip at the top, touching the screen."""
    w, h = 110, 130
    body = circle(46, 16, 12, "#ffffff", sw=0, extra='opacity="0.7"')
    body += '<circle cx="46" cy="16" r="20" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.6"/>'
    body += path(
        "M36,20 C36,10 56,10 56,20 L56,62 C60,54 76,54 78,64 C84,58 98,60 98,72 "
        "C104,70 110,78 106,92 L98,122 L40,122 L20,88 C14,78 24,70 34,78 Z",
        P.SKIN,
    )
    body += path("M56,62 L58,80 M78,64 L78,84 M98,72 L96,88", "none", sw=P.OUTLINE_THIN)
    body += rect(36, 112, 68, 16, P.UI_BLUE, sw=P.OUTLINE_THIN, rx=4)
    return svg(w, h, body)


def arrow():
    """A double-headed arrow: slide the net left and right."""
    w, h = 300, 90
    d = "M8,45 L64,8 L64,28 L236,28 L236,8 L292,45 L236,82 L236,62 L64,62 L64,82 Z"
    body = path(d, P.FIRE_YELLOW, sw=P.OUTLINE_WIDTH + 1)
    body += '<path d="M70,38 L230,38" stroke="#fff3b0" stroke-width="6" stroke-linecap="round"/>'
    return svg(w, h, body)


# --- feedback panels and buttons --------------------------------------------

PANEL_W, PANEL_H = 428, 300
BUTTON = 116


def _round_button(colour, dark, mark):
    c = BUTTON / 2
    body = circle(c, c + 3, c - 5, dark)
    body += circle(c, c - 1, c - 9, colour, sw=0)
    body += ellipse(c - 14, c - 24, 24, 12, "#ffffff", sw=0, extra='opacity="0.35"')
    body += mark
    return svg(BUTTON, BUTTON, body)


def yes_button():
    c = BUTTON / 2
    d = f"M{c - 28},{c} L{c - 8},{c + 20} L{c + 28},{c - 20}"
    mark = path(d, "none", sw=20) + (
        f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="11" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
    )
    return _round_button(P.UI_GREEN, P.UI_GREEN_DARK, mark)


def no_button():
    c = BUTTON / 2
    d = f"M{c - 22},{c - 22} L{c + 22},{c + 22} M{c + 22},{c - 22} L{c - 22},{c + 22}"
    mark = path(d, "none", sw=20) + f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round"/>'
    return _round_button(P.UI_RED, P.UI_RED_DARK, mark)


def _replay_icon(cx, cy, r, colour):
    """A circular arrow: once more."""
    d = (
        f"M{f(cx + r)},{f(cy)} A{r},{r} 0 1 1 {f(cx + r * 0.5)},{f(cy - r * 0.87)}"
    )
    head = f"M{f(cx + r * 0.5 - 6)},{f(cy - r * 0.87 - 26)} L{f(cx + r * 0.5 + 30)},{f(cy - r * 0.87 - 6)} L{f(cx + r * 0.5 - 2)},{f(cy - r * 0.87 + 22)} Z"
    return (
        f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="24" stroke-linecap="round"/>'
        f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="14" stroke-linecap="round"/>'
        + path(head, colour, sw=P.OUTLINE_THIN + 1)
    )


def _panel(w, h):
    return rect(6, 6, w - 12, h - 12, P.UI_CREAM, rx=36) + (
        f'<rect x="18" y="18" width="{w - 36}" height="{h - 36}" rx="26" fill="none" '
        f'stroke="{P.UI_BLUE}" stroke-width="3" stroke-dasharray="10 8"/>'
    )


def replay_panel():
    """Asked after a miss: the net catching a child, and "again?". The yes
    and no buttons are laid on its lower part by the game."""
    body = _panel(PANEL_W, PANEL_H)
    body += _replay_icon(214, 112, 52, P.UI_GREEN)
    pen = Pen(214, 96, 0.11)
    body += standing(pen, 1)
    # a question bubble: play again?
    body += circle(334, 70, 30, P.UI_BLUE)
    body += (
        '<path d="M322,62 C322,44 346,44 346,60 C346,70 334,70 334,80" fill="none" '
        'stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
    )
    body += circle(334, 90, 4.5, "#ffffff", sw=0)
    return svg(PANEL_W, PANEL_H, body)


def retry_panel():
    """Shown when the first person falls: try again."""
    w, h = 360, 300
    body = _panel(w, h)
    body += _replay_icon(180, 140, 74, P.UI_BLUE)
    pen = Pen(180, 118, 0.15)
    body += standing(pen, 2)
    return svg(w, h, body)


def pictures():
    pics = {
        "UI/put_down_fire/firemen_1.png": firemen(1),
        "UI/put_down_fire/firemen_2.png": firemen(2),
        "UI/put_down_fire/hand.png": hand(),
        "UI/put_down_fire/jiantou.png": arrow(),
        "UI/put_down_fire/yes.png": yes_button(),
        "UI/put_down_fire/no.png": no_button(),
        "UI/put_down_fire/replay.png": replay_panel(),
        "UI/put_down_fire/retry.png": retry_panel(),
    }
    for kind in (1, 2):
        pics[f"UI/put_down_fire/firefighting_child_{kind}.png"] = climbing_child(kind)
    return pics
