"""The fire-service crane truck of the home cut-scene, drawn in its own picture
coordinates (y up). The game adds its two wheels as separate turning sprites
at WHEELS, so the truck itself is drawn with empty wheel arches there; the
crash frames deform only what sits above the chassis, so the arches never
move away from the wheels."""

import math

from art.common import palette as P
from art.common.game_tables import TABLES
from art.veh_parts import (WHITE, arch, beacon, beam, bumper, cab, door,
                           headlight, light_bar, mirror, shade, shutter,
                           stripe, taillight, wheel)
from art.veh_svg import circle, fmt, group, line, poly, rect, rounded_poly

WIDTH = 640
WHEELS = TABLES["craneWheelPositions"]
WHEEL_R = 70
SMOKE_AT = TABLES["craneSmokePosition"]
BODY_BOTTOM = 70  # the body leans about its bottom edge in the crash frames


def _boom(lw, angle, length, hook_drop):
    px, py = 470, 318
    a = math.radians(angle)
    tx, ty = px + length * math.cos(a), py + length * math.sin(a)
    o = []
    # lifting cylinder from the turret to a third of the boom
    mx, my = px + length * 0.33 * math.cos(a), py + length * 0.33 * math.sin(a)
    o.append(beam(500, 292, mx, my, 16, P.CHROME, lw))
    o.append(beam(px, py, tx, ty, 42, WHITE, lw))
    # red bands along the boom
    for t in (0.3, 0.55, 0.8):
        cx, cy = px + length * t * math.cos(a), py + length * t * math.sin(a)
        o.append(beam(cx - 12 * math.cos(a), cy - 12 * math.sin(a),
                      cx + 12 * math.cos(a), cy + 12 * math.sin(a), 40, P.FIRE_RED, 0))
    o.append(beam(px, py, tx, ty, 42, "none", lw))
    o.append(circle(px, py, 20, P.CHROME, lw))
    o.append(circle(tx, ty, 16, P.CHROME_DARK, lw))
    # the hook on its cable
    hy = ty - hook_drop
    o.append(line(tx, ty, tx, hy + 16, lw * 0.6, stroke=P.OUTLINE))
    o.append(rect(tx - 14, hy + 6, tx + 14, hy + 22, P.FIRE_YELLOW, lw * 0.7, rx=4))
    hook = [(tx, hy + 6), (tx, hy - 12)] + [
        (tx + 13 * math.cos(math.radians(d)), hy - 12 + 13 * math.sin(math.radians(d)))
        for d in range(0, -200, -20)]
    o.append(poly(hook, "none", lw, closed=False))
    return "".join(o)


def _upper(lw, boom_angle, boom_length, hook_drop):
    o = []
    body = rect(238, 70, 612, 262, P.FIRE_RED, lw, rx=16)
    cabin = cab([(22, 70), (22, 250), (40, 330), (80, 362), (250, 362), (250, 70)], lw)
    o += [body, cabin]
    o.append(shade(27, 73, 609, 110))
    o.append(stripe(25, 610, 126, lw))
    o.append(body.replace('fill="' + P.FIRE_RED + '"', 'fill="none"', 1))
    o.append(cabin.replace('fill="' + P.FIRE_RED + '"', 'fill="none"', 1))
    # cab
    o.append(poly(rounded_poly([(38, 230), (55, 340), (130, 340), (130, 230)], 14), P.GLASS, lw))
    o.append(poly([(58, 244), (80, 244), (104, 330), (82, 330)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(poly(rounded_poly([(144, 230), (144, 340), (236, 340), (236, 230)], 14), P.GLASS, lw))
    o.append(poly([(160, 244), (180, 244), (200, 330), (180, 330)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(door(138, 100, 242, 344, lw))
    o.append(mirror(24, 262, lw))
    o.append(headlight(34, 184, 13, lw))
    o.append(light_bar(70, 220, 362, lw, h=18))
    # bed: lockers, outrigger boxes, turret
    o.append(shutter(262, 160, 350, 250, lw))
    o.append(shutter(362, 160, 420, 250, lw))
    o.append(shutter(540, 160, 598, 250, lw))
    o.append(taillight(600, 180, 612, 214, lw))
    o.append(rect(410, 262, 540, 290, P.CHROME_DARK, lw, rx=8))
    o.append(rect(428, 288, 524, 338, P.FIRE_RED, lw, rx=12))
    o.append(rect(440, 300, 470, 326, P.GLASS, lw * 0.7, rx=5))
    o.append(beacon(590, 262, 15, lw))
    # boom rest on the cab roof
    o.append(rect(112, 362, 126, 380, P.CHROME_DARK, lw * 0.7))
    o.append(_boom(lw, boom_angle, boom_length, hook_drop))
    return "".join(o)


def _chassis(lw, with_wheels):
    o = [bumper(8, 70, 52, 108, lw), bumper(598, 70, 632, 100, lw)]
    # side exhaust: the crash smoke puffs out of its end
    o.append(rect(292, 116, SMOKE_AT[0] + 2, 136, P.CHROME, lw * 0.8, rx=8))
    o.append(circle(SMOKE_AT[0], SMOKE_AT[1], 9, P.CHROME_DARK, lw * 0.6))
    for x, y in WHEELS:
        o.append(arch(x, y, WHEEL_R, 70, lw))
        if with_wheels:
            o.append(wheel(x, y, WHEEL_R, lw))
    return "".join(o)


def _burst(cx, cy, r, lw):
    pts = []
    for i in range(20):
        rr = r if i % 2 == 0 else r * 0.5
        a = math.radians(90 + i * 18)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    inner = [(cx + (x - cx) * 0.55, cy + (y - cy) * 0.55) for x, y in pts]
    return poly(pts, P.FIRE_YELLOW, lw) + poly(inner, P.FLAME_CORE)


def _lean(body, skew_deg, squash):
    """Leans and squashes the upper body about the chassis line."""
    t = (f"translate(0 {BODY_BOTTOM}) skewX({fmt(skew_deg)}) "
         f"scale(1 {fmt(squash)}) translate(0 {-BODY_BOTTOM})")
    return group(body, t)


def crane_truck(lw, frame=1, with_wheels=False, pose="drive"):
    """frame 1: driving; 2: the bump (leaning into the barrier, squashed, with
    a bang); 3: the recoil (rocking back, boom bouncing up)."""
    if pose == "work":
        upper = _upper(lw, 112, 600, 70)
    elif frame == 2:
        # y is up here, so a positive skew leans the top backwards
        upper = _lean(_upper(lw, 174, 410, 12), -6, 0.93)
    elif frame == 3:
        upper = _lean(_upper(lw, 156, 410, 40), 5, 1.03)
    else:
        upper = _upper(lw, 166, 410, 26)
    o = [upper, _chassis(lw, with_wheels)]
    if frame == 2:
        o.append(_burst(44, 210, 64, lw))
    if frame == 3:
        # motion lines behind the truck as it rocks back
        for y in (170, 230, 290):
            o.append(line(WIDTH - 6, y, WIDTH - 26, y + 4, lw * 0.8, stroke=P.OUTLINE))
    return "".join(o)


def outrigger_feet(lw):
    o = []
    for x in (260, 590):
        o.append(rect(x - 10, 36, x + 10, 80, P.CHROME_DARK, lw * 0.7))
        o.append(rect(x - 26, 24, x + 26, 40, P.CHROME, lw * 0.7, rx=4))
    return "".join(o)
