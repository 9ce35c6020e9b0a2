"""The frame of the full-screen pictures.

A screen from 4:3 to 20:9 shows them by their height: the scenes scale a
picture of another size than the design area's to just cover the screen,
which for one 768 high is its own size, and place what goes on it by the
design area's layout centred in it. So each is drawn WIDE_W x DESIGN_H: what
matters in the design band in the middle, which every screen shows, and
scenery at the sides, which a narrower screen crops (a 4:3 one all of it).

Drawing code works in the design band's coordinates; the sides run from
LEFT to 0 and from DESIGN_W to RIGHT. `widened` moves such a body into the
picture.
"""

DESIGN_W, DESIGN_H = 1027, 768
# 20:9 at the design height is 1706.7 wide; odd, so that the band's margins
# are whole pixels.
WIDE_W = 1709
SIDE = (WIDE_W - DESIGN_W) // 2
LEFT, RIGHT = -SIDE, DESIGN_W + SIDE


def widened(body):
    """A body drawn in band coordinates, placed in the wide picture."""
    return f'<g transform="translate({SIDE},0)">{body}</g>'
