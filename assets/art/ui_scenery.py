"""Scenery pieces drawn on the title and home pictures: sky, clouds, hills,
trees, a side-view fire truck and the fire station. Each returns SVG markup in
its own local coordinates; callers place it with a transform."""

from art.common import palette as P
from art.ui_svg import outline


def sky(width, height, top=P.SKY, bottom="#d4f1ff", x=0):
    return (
        f'<linearGradient id="skyg" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        f'</linearGradient>',
        f'<rect x="{x}" y="0" width="{width}" height="{height}" fill="url(#skyg)"/>',
    )


def cloud(x, y, s=1.0):
    return (
        f'<g transform="translate({x},{y}) scale({s})">'
        f'<path d="M -70 20 a 30 30 0 0 1 20 -48 a 40 40 0 0 1 72 -10 a 32 32 0 0 1 50 28 '
        f'a 24 24 0 0 1 -6 30 z" fill="#ffffff" {outline(5)}/>'
        f'<path d="M -52 6 a 20 20 0 0 1 16 -22" fill="none" stroke="#dfeff8" stroke-width="6" '
        f'stroke-linecap="round"/>'
        f'</g>'
    )


def sun(x, y, r=55):
    rays = "".join(
        f'<rect x="-7" y="{-r - 34}" width="14" height="24" rx="7" fill="{P.FIRE_YELLOW}" '
        f'{outline(4)} transform="rotate({a})"/>' for a in range(0, 360, 45))
    return (
        f'<g transform="translate({x},{y})">{rays}'
        f'<circle r="{r}" fill="{P.FIRE_YELLOW}" {outline()}/>'
        f'<circle cx="{-r * 0.3}" cy="{-r * 0.3}" r="{r * 0.35}" fill="#fff3b0" fill-opacity="0.7"/>'
        f'</g>'
    )


def hills(width, base_y, colour=P.GRASS, dark=P.GRASS_DARK, left=0, right=None):
    """Two rolling rows of hills across the whole width, their foot at base_y;
    with `left` and `right` they roll on past 0 and `width` to there (the
    sides of a wide picture), the same hills in between."""
    right = width if right is None else right
    back_start = f"M -20 {base_y}"
    front_start = f"M -20 {base_y - 20}"
    back_end = front_end = ""
    if left < 0:
        back_start = (f"M {left - 20} {base_y - 40} Q {left * 0.55} {base_y - 170} "
                      f"{left * 0.2} {base_y - 50} Q {left * 0.08} {base_y - 10} -20 {base_y}")
        front_start = (f"M {left - 20} {base_y - 30} Q {left * 0.65} {base_y - 110} "
                       f"{left * 0.3} {base_y - 40} Q {left * 0.1} {base_y - 10} -20 {base_y - 20}")
    if right > width:
        side = right - width
        back_end = (f" Q {width + side * 0.3} {base_y - 100} {width + side * 0.6} {base_y - 80} "
                    f"T {right + 20} {base_y - 60}")
        front_end = (f" Q {width + side * 0.35} {base_y - 60} {width + side * 0.65} {base_y - 50} "
                     f"T {right + 20} {base_y - 30}")
    back = (f'<path d="{back_start} Q {width * 0.15} {base_y - 150} {width * 0.35} {base_y - 60} '
            f'T {width * 0.7} {base_y - 90} T {width + 20} {base_y - 70}{back_end} '
            f'V {base_y + 400} H {left - 20} z" fill="{dark}" {outline(5)}/>')
    front = (f'<path d="{front_start} Q {width * 0.25} {base_y - 90} {width * 0.5} {base_y - 30} '
             f'T {width + 20} {base_y - 40}{front_end} V {base_y + 400} H {left - 20} z" '
             f'fill="{colour}" {outline(5)}/>')
    return back + front


def tree(x, y, s=1.0, leaf=P.GRASS, leaf_dark=P.GRASS_DARK):
    """A round friendly tree standing on (x, y)."""
    return (
        f'<g transform="translate({x},{y}) scale({s})">'
        f'<rect x="-12" y="-70" width="24" height="72" rx="8" fill="{P.WOOD}" {outline(5)}/>'
        f'<circle cx="0" cy="-110" r="56" fill="{leaf}" {outline()}/>'
        f'<circle cx="-34" cy="-80" r="30" fill="{leaf}" {outline(5)}/>'
        f'<circle cx="34" cy="-82" r="32" fill="{leaf}" {outline(5)}/>'
        f'<path d="M -30 -82 Q 0 -62 30 -84" fill="none" stroke="{leaf_dark}" stroke-width="8" '
        f'stroke-linecap="round"/>'
        f'<ellipse cx="-18" cy="-132" rx="18" ry="12" fill="#ffffff" fill-opacity="0.3"/>'
        f'</g>'
    )


def wheel(cx, cy, r):
    return (
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{P.TYRE}" {outline()}/>'
        f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="{P.TYRE_HUB}" {outline(4)}/>'
        f'<circle cx="{cx}" cy="{cy}" r="{r * 0.2}" fill="{P.CHROME_DARK}" {outline(3)}/>'
    )


def fire_truck(x, y, s=1.0, flip=False):
    """A side-view fire truck facing right, 440 x 220 in its own units, standing
    with its wheels on (x, y). flip mirrors it to face left."""
    sx = -s if flip else s
    ladder_rungs = "".join(
        f'<line x1="{x0}" y1="-178" x2="{x0}" y2="-160" stroke="{P.OUTLINE}" stroke-width="4"/>'
        for x0 in range(-190, 90, 28))
    return (
        f'<g transform="translate({x},{y}) scale({sx},{s})">'
        '<ellipse cx="0" cy="0" rx="225" ry="14" fill="#000" fill-opacity="0.18"/>'
        # rear body
        f'<rect x="-215" y="-160" width="300" height="128" rx="16" fill="{P.FIRE_RED}" {outline()}/>'
        f'<rect x="-200" y="-144" width="82" height="70" rx="8" fill="{P.FIRE_RED_DARK}" {outline(4)}/>'
        f'<rect x="-108" y="-144" width="82" height="70" rx="8" fill="{P.FIRE_RED_DARK}" {outline(4)}/>'
        f'<rect x="-16" y="-144" width="82" height="70" rx="8" fill="{P.FIRE_RED_DARK}" {outline(4)}/>'
        f'<rect x="-215" y="-66" width="300" height="16" fill="{P.FIRE_YELLOW}" {outline(4)}/>'
        # cab
        f'<path d="M 80 -32 V -170 Q 80 -190 100 -190 H 160 Q 182 -190 195 -168 L 222 -110 '
        f'Q 228 -98 228 -84 V -32 z" fill="{P.FIRE_RED}" {outline()}/>'
        f'<path d="M 102 -172 H 156 Q 168 -172 176 -158 L 200 -112 H 102 z" fill="{P.GLASS}" {outline(4)}/>'
        f'<path d="M 110 -164 L 130 -164 L 112 -124 z" fill="{P.GLASS_SHINE}"/>'
        f'<rect x="80" y="-66" width="148" height="16" fill="{P.FIRE_YELLOW}" {outline(4)}/>'
        f'<rect x="200" y="-92" width="22" height="14" rx="5" fill="{P.FIRE_YELLOW}" {outline(3)}/>'
        # light bar
        f'<rect x="104" y="-206" width="26" height="18" rx="6" fill="#3f8fe8" {outline(4)}/>'
        f'<rect x="130" y="-206" width="26" height="18" rx="6" fill="{P.FIRE_RED}" {outline(4)}/>'
        # ladder on the roof
        f'<rect x="-200" y="-180" width="280" height="22" rx="5" fill="none" stroke="{P.OUTLINE}" '
        f'stroke-width="11"/>'
        f'<rect x="-200" y="-180" width="280" height="22" rx="5" fill="none" stroke="{P.CHROME}" '
        f'stroke-width="5"/>{ladder_rungs}'
        # hose reel and bumper
        f'<circle cx="-160" cy="-108" r="22" fill="{P.CHROME}" {outline(4)}/>'
        f'<circle cx="-160" cy="-108" r="9" fill="{P.FIRE_RED_DARK}" {outline(3)}/>'
        f'<rect x="-225" y="-42" width="30" height="16" rx="5" fill="{P.CHROME}" {outline(4)}/>'
        f'<rect x="214" y="-42" width="26" height="16" rx="5" fill="{P.CHROME}" {outline(4)}/>'
        + wheel(-130, -28, 36) + wheel(150, -28, 36) +
        '</g>'
    )


def fire_station(x, y, s=1.0):
    """A brick fire station with two arched garage doors and a bell tower,
    standing on (x, y), about 520 wide and 360 high."""
    doors = ""
    for dx in (-235, 15):
        doors += (f'<path d="M {dx} 0 V -150 Q {dx} -200 {dx + 110} -200 Q {dx + 220} -200 {dx + 220} -150 '
                  f'V 0 z" fill="#f2d3a6" {outline()}/>')
        for i in range(1, 5):
            yy = -40 * i
            doors += (f'<line x1="{dx + 6}" y1="{yy}" x2="{dx + 214}" y2="{yy}" stroke="{P.OUTLINE}" '
                      f'stroke-width="3" stroke-opacity="0.5"/>')
        doors += (f'<rect x="{dx + 30}" y="-170" width="160" height="36" rx="10" fill="{P.GLASS}" '
                  f'{outline(4)}/>')
    bricks = "".join(
        f'<rect x="{bx}" y="{by}" width="34" height="14" rx="3" fill="{P.FIRE_RED_DARK}" fill-opacity="0.35"/>'
        for bx, by in ((-255, -240), (-190, -262), (200, -250), (230, -280), (-120, -292), (120, -300)))
    return (
        f'<g transform="translate({x},{y}) scale({s})">'
        '<ellipse cx="0" cy="0" rx="300" ry="16" fill="#000" fill-opacity="0.18"/>'
        # bell tower
        f'<rect x="-60" y="-450" width="120" height="140" fill="{P.BRICK}" {outline()}/>'
        f'<path d="M -80 -450 L 0 -520 L 80 -450 z" fill="{P.ROOF}" {outline()}/>'
        f'<path d="M -34 -330 V -390 Q -34 -420 0 -420 Q 34 -420 34 -390 V -330 z" fill="#5a3328" {outline(4)}/>'
        f'<path d="M -20 -350 Q -20 -392 0 -392 Q 20 -392 20 -350 z" fill="{P.FIRE_YELLOW}" {outline(4)}/>'
        # main building
        f'<rect x="-270" y="-320" width="540" height="320" rx="10" fill="{P.BRICK}" {outline()}/>'
        f'{bricks}'
        f'<rect x="-290" y="-336" width="580" height="30" rx="10" fill="{P.ROOF}" {outline()}/>'
        f'<rect x="-110" y="-298" width="220" height="62" rx="14" fill="{P.UI_CREAM}" {outline(5)}/>'
        # the badge on the sign: a flame in a circle
        f'<circle cx="0" cy="-267" r="24" fill="{P.FIRE_RED}" {outline(4)}/>'
        f'<path d="M 0 -285 Q 14 -268 10 -258 Q 6 -250 0 -250 Q -10 -250 -11 -260 Q -12 -270 -4 -276 '
        f'Q -2 -266 2 -266 Q 4 -274 0 -285 z" fill="{P.FIRE_YELLOW}" {outline(3)}/>'
        f'<rect x="-98" y="-282" width="56" height="10" rx="5" fill="{P.FIRE_RED}"/>'
        f'<rect x="42" y="-282" width="56" height="10" rx="5" fill="{P.FIRE_RED}"/>'
        f'<rect x="-98" y="-262" width="56" height="10" rx="5" fill="{P.FIRE_RED}"/>'
        f'<rect x="42" y="-262" width="56" height="10" rx="5" fill="{P.FIRE_RED}"/>'
        f'{doors}'
        '</g>'
    )
