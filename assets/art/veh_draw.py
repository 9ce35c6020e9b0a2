"""The six fire vehicles of the game and the ambulance, each drawn once.

Every vehicle is drawn side-on, facing left (the way it drives into the
scenes), in the 1027 x 768 frame of the puzzle with y up: the puzzle pieces are
cut straight out of this drawing, and every other picture of the vehicle
(choice button, large picture, road side view, souvenir) is the same drawing
moved and scaled. `VEHICLES[n]` holds, for vehicle n, its draw function, its
wheel centres and radius (so side views can put the separate tyres exactly
into the arches) and its extent."""

from art.common import palette as P
from art.veh_parts import (WHITE, arch, beacon, beam, bumper, cab, door,
                           emblem, headlight, hose_reel, ladder, light_bar,
                           mirror, shade, shutter, stripe, taillight, wheel)
from art.veh_svg import circle, line, poly, rect, rounded_poly, window


def _wheels(ws, r, lw, body_bottom, with_wheels):
    out = [arch(x, y, r, body_bottom, lw) for x, y in ws]
    if with_wheels:
        out += [wheel(x, y, r, lw) for x, y in ws]
    return "".join(out)


def _outline(shapes):
    """Redraw the outer shapes' outlines on top of the bands painted over them."""
    return "".join(s.replace('fill="' + P.FIRE_RED + '"', 'fill="none"', 1) for s in shapes)


# -- 1: pumper engine ---------------------------------------------------------
W1 = ((440, 175), (870, 175))


def pumper(lw, wheels=True, pose=None):
    o = []
    body = rect(595, 150, 952, 365, P.FIRE_RED, lw, rx=16)
    cabin = cab([(345, 150), (345, 330), (365, 402), (400, 428), (602, 428), (602, 150)], lw)
    o += [body, cabin]
    o.append(shade(350, 153, 949, 192))
    o.append(stripe(348, 950, 205, lw))
    o.append(_outline([body, cabin]))
    # roof: ladder on brackets, light bar, search light
    o.append(rect(640, 365, 652, 386, P.CHROME_DARK, lw * 0.6))
    o.append(rect(900, 365, 912, 386, P.CHROME_DARK, lw * 0.6))
    o.append(ladder(612, 398, 940, 398, 34, lw, rung_step=30))
    o.append(light_bar(420, 585, 428, lw, h=18))
    o.append(beacon(880, 418, 16, lw, P.FIRE_YELLOW))
    # cab
    o.append(poly(rounded_poly([(360, 298), (377, 392), (472, 392), (472, 298)], 12), P.GLASS, lw))
    o.append(poly([(380, 312), (402, 312), (430, 382), (408, 382)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(486, 298, 588, 392, lw))
    o.append(door(480, 160, 592, 396, lw))
    o.append(mirror(347, 330, lw))
    o.append(headlight(356, 258, 13, lw))
    o.append(bumper(330, 150, 372, 186, lw))
    # pump body: lockers, hose reel, rear locker
    o.append(shutter(614, 245, 655, 350, lw))
    o.append(hose_reel(697, 282, 40, lw))
    o.append(shutter(750, 245, 824, 350, lw))
    o.append(shutter(842, 245, 932, 350, lw))
    o.append(taillight(940, 270, 952, 300, lw))
    o.append(bumper(930, 150, 962, 180, lw))
    o.append(_wheels(W1, 66, lw, 150, wheels))
    return "".join(o)


# -- 2: aerial ladder truck ---------------------------------------------------
W2 = ((470, 176), (882, 176))


def ladder_truck(lw, wheels=True, pose=None):
    o = []
    body = rect(618, 150, 992, 340, P.FIRE_RED, lw, rx=14)
    cabin = cab([(355, 150), (355, 318), (372, 392), (405, 414), (628, 414), (628, 150)], lw)
    o += [body, cabin]
    o.append(shade(360, 153, 989, 190))
    o.append(stripe(358, 990, 204, lw))
    o.append(_outline([body, cabin]))
    # turntable and the ladder resting forward over the cab
    o.append(rect(828, 340, 942, 370, P.CHROME_DARK, lw, rx=8))
    o.append(beam(870, 362, 820, 410, 22, P.CHROME, lw))
    o.append(rect(850, 360, 912, 392, P.FIRE_RED, lw, rx=8))
    o.append(ladder(988, 402, 480, 448, 44, lw, rung_step=30))
    o.append(rect(470, 432, 500, 466, P.FIRE_YELLOW, lw * 0.7, rx=6))
    o.append(light_bar(420, 560, 414, lw, h=16))
    o.append(poly(rounded_poly([(370, 292), (386, 380), (462, 380), (462, 292)], 12), P.GLASS, lw))
    o.append(poly([(392, 306), (412, 306), (436, 372), (416, 372)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(476, 292, 612, 380, lw))
    o.append(door(470, 180, 618, 384, lw))
    o.append(mirror(357, 320, lw))
    o.append(headlight(366, 250, 13, lw))
    o.append(bumper(340, 150, 384, 186, lw))
    o.append(shutter(640, 232, 720, 326, lw))
    o.append(shutter(732, 232, 812, 326, lw))
    o.append(shutter(930, 232, 978, 326, lw))
    o.append(taillight(980, 262, 992, 292, lw))
    o.append(_wheels(W2, 62, lw, 150, wheels))
    return "".join(o)


# -- 3: water tanker ----------------------------------------------------------
W3 = ((410, 175), (870, 175))


def tanker(lw, wheels=True, pose=None):
    o = []
    chassis = rect(495, 150, 984, 212, P.FIRE_RED_DARK, lw, rx=10)
    cabin = cab([(340, 150), (340, 318), (356, 386), (385, 406), (508, 406), (508, 150)], lw)
    tank = rect(515, 205, 986, 442, P.FIRE_RED, lw, rx=100)
    o += [chassis, cabin]
    o.append(shade(345, 153, 505, 190))
    o.append(stripe(343, 506, 204, lw))
    o.append(cabin.replace('fill="' + P.FIRE_RED + '"', 'fill="none"', 1))
    o.append(tank)
    # tank bands, hatches and walkway rail
    o.append(rect(522, 300, 980, 334, WHITE, lw * 0.6))
    o.append(rect(522, 334, 980, 344, P.REFLECTIVE, lw * 0.4))
    for x in (690, 820):
        o.append(rect(x - 4, 210, x + 4, 440, P.FIRE_RED_DARK))
    o.append(tank.replace('fill="' + P.FIRE_RED + '"', 'fill="none"', 1))
    for x in (600, 760):
        o.append(rect(x - 30, 438, x + 30, 456, P.CHROME, lw * 0.7, rx=6))
    o.append(line(560, 472, 960, 472, lw * 0.9, stroke=P.CHROME_DARK))
    for x in (560, 700, 840, 960):
        o.append(line(x, 440, x, 472, lw * 0.7, stroke=P.CHROME_DARK))
    o.append(emblem(624, 326, 54, lw))
    # the rear: hose reel, ladder to the top, beacon
    o.append(hose_reel(912, 286, 30, lw))
    o.append(ladder(968, 220, 968, 430, 26, lw, rung_step=26))
    o.append(beacon(905, 442, 15, lw))
    o.append(beacon(460, 406, 15, lw))
    # cab
    o.append(poly(rounded_poly([(356, 290), (370, 372), (432, 372), (432, 290)], 12), P.GLASS, lw))
    o.append(poly([(374, 302), (392, 302), (410, 364), (392, 364)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(442, 290, 496, 372, lw))
    o.append(door(438, 162, 500, 376, lw))
    o.append(mirror(342, 315, lw))
    o.append(headlight(352, 252, 12, lw))
    o.append(bumper(328, 150, 368, 184, lw))
    o.append(taillight(976, 172, 990, 200, lw))
    o.append(_wheels(W3, 64, lw, 150, wheels))
    return "".join(o)


# -- 4: heavy rescue truck with a light mast ---------------------------------
W4 = ((450, 178), (810, 178))


def rescue_truck(lw, wheels=True, pose="raised"):
    o = []
    body = rect(624, 150, 996, 452, P.FIRE_RED, lw, rx=16)
    cabin = cab([(365, 150), (365, 345), (378, 420), (410, 446), (632, 446), (632, 150)], lw)
    # the light mast behind the cab is raised for show and lowered on the road
    mast = 70 if pose != "folded" else 0
    o.append(rect(738, 440, 756, 450 + mast, P.CHROME, lw))
    o += [body, cabin]
    o.append(shade(370, 153, 993, 192))
    o.append(stripe(368, 994, 206, lw))
    o.append(_outline([body, cabin]))
    o.append(rect(662, 442 + mast, 832, 476 + mast, P.CHROME_DARK, lw, rx=10))
    for x in (684, 726, 768, 810):
        o.append(circle(x, 459 + mast, 14, P.FLAME_CORE, lw * 0.6))
    o.append(light_bar(430, 600, 446, lw, h=18))
    o.append(beacon(960, 452, 15, lw))
    o.append(poly(rounded_poly([(380, 306), (395, 412), (476, 412), (476, 306)], 12), P.GLASS, lw))
    o.append(poly([(398, 320), (418, 320), (444, 404), (424, 404)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(490, 306, 616, 412, lw))
    o.append(door(484, 176, 620, 416, lw))
    o.append(mirror(367, 340, lw))
    o.append(headlight(376, 262, 13, lw))
    o.append(bumper(350, 150, 392, 194, lw))
    o.append(rect(340, 196, 372, 222, P.CHROME_DARK, lw * 0.7, rx=5))
    o.append(shutter(646, 246, 792, 436, lw))
    o.append(shutter(806, 246, 878, 436, lw))
    o.append(shutter(892, 246, 980, 436, lw))
    o.append(taillight(984, 270, 996, 304, lw))
    o.append(_wheels(W4, 68, lw, 150, wheels))
    return "".join(o)


# -- 5: airport crash tender with a roof cannon -------------------------------
W5 = ((450, 185), (800, 185))


def crash_tender(lw, wheels=True, pose=None):
    o = []
    body = poly(rounded_poly([(380, 160), (380, 292), (432, 398), (600, 412), (976, 412), (976, 160)], 28),
                P.FIRE_RED, lw)
    o.append(body)
    o.append(shade(384, 163, 973, 206))
    o.append(rect(383, 226, 973, 262, P.FIRE_YELLOW, lw * 0.5))
    o.append(rect(383, 262, 973, 270, WHITE, lw * 0.4))
    o.append(_outline([body]))
    # roof turret with the foam cannon aimed forward
    o.append(rect(770, 410, 850, 436, P.CHROME_DARK, lw, rx=8))
    o.append(circle(810, 444, 24, P.CHROME, lw))
    o.append(beam(812, 450, 712, 502, 26, P.CHROME, lw))
    o.append(rect(694, 494, 722, 522, P.CHROME_DARK, lw * 0.8, rx=6))
    o.append(light_bar(470, 590, 404, lw, h=16))
    o.append(beacon(950, 412, 15, lw))
    o.append(poly(rounded_poly([(398, 302), (442, 388), (505, 394), (505, 302)], 12), P.GLASS, lw))
    o.append(poly([(418, 312), (438, 312), (470, 384), (450, 384)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(518, 302, 598, 396, lw))
    o.append(door(512, 190, 604, 400, lw))
    o.append(headlight(390, 262, 12, lw))
    o.append(bumper(366, 160, 412, 196, lw))
    o.append(rect(352, 196, 388, 212, P.CHROME_DARK, lw * 0.7, rx=5))
    o.append(shutter(640, 286, 726, 396, lw))
    o.append(shutter(740, 286, 856, 396, lw))
    o.append(shutter(870, 286, 962, 396, lw))
    o.append(taillight(964, 300, 976, 330, lw))
    o.append(_wheels(W5, 66, lw, 165, wheels))
    return "".join(o)


# -- 6: aerial platform truck (articulated boom with a basket) ----------------
W6 = ((440, 180), (820, 180))


def platform_truck(lw, wheels=True, pose="raised"):
    o = []
    body = rect(624, 150, 915, 332, P.FIRE_RED, lw, rx=14)
    cabin = cab([(345, 150), (345, 330), (360, 400), (390, 422), (632, 422), (632, 150)], lw)
    o += [body, cabin]
    o.append(shade(350, 153, 912, 192))
    o.append(stripe(348, 913, 206, lw))
    o.append(_outline([body, cabin]))
    # outriggers (down only while working), turntable
    for x in ((650, 892) if pose != "folded" else ()):
        o.append(rect(x - 9, 120, x + 9, 160, P.CHROME_DARK, lw * 0.7))
        o.append(rect(x - 20, 112, x + 20, 124, P.CHROME, lw * 0.7, rx=3))
    o.append(rect(780, 330, 872, 362, P.CHROME_DARK, lw, rx=8))
    if pose == "folded":
        o.append(beam(840, 362, 600, 392, 34, WHITE, lw))
        o.append(beam(600, 392, 880, 420, 28, WHITE, lw))
        o.append(circle(600, 392, 20, P.CHROME, lw))
        basket = (868, 372, 984, 444)
    else:
        o.append(beam(826, 352, 792, 610, 36, WHITE, lw))
        o.append(rect(800, 420, 812, 520, P.FIRE_RED, lw * 0.5, rx=4))
        o.append(beam(792, 610, 574, 508, 30, WHITE, lw))
        o.append(circle(792, 610, 22, P.CHROME, lw))
        o.append(rect(780, 560, 808, 572, P.FIRE_RED))
        basket = (482, 444, 620, 526)
    bx0, by0, bx1, by1 = basket
    o.append(rect(bx0, by0, bx1, by0 + (by1 - by0) * 0.55, P.FIRE_YELLOW, lw, rx=8))
    o.append(rect(bx0, by0 + (by1 - by0) * 0.55, bx1, by1, "none", lw * 0.8, rx=6, stroke=P.OUTLINE))
    for k in range(1, 4):
        x = bx0 + (bx1 - bx0) * k / 4
        o.append(line(x, by0 + (by1 - by0) * 0.55, x, by1, lw * 0.6, stroke=P.OUTLINE))
    o.append(circle(826, 350, 18, P.CHROME, lw))
    o.append(light_bar(420, 590, 422, lw, h=16))
    o.append(poly(rounded_poly([(360, 300), (376, 394), (466, 394), (466, 300)], 12), P.GLASS, lw))
    o.append(poly([(380, 314), (400, 314), (428, 386), (408, 386)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(480, 300, 616, 394, lw))
    o.append(door(474, 176, 622, 398, lw))
    o.append(mirror(347, 324, lw))
    o.append(headlight(356, 254, 13, lw))
    o.append(bumper(332, 150, 374, 186, lw))
    o.append(shutter(650, 232, 770, 318, lw))
    o.append(shutter(862, 232, 902, 318, lw))
    o.append(taillight(903, 262, 915, 292, lw))
    o.append(_wheels(W6, 68, lw, 150, wheels))
    return "".join(o)


# -- 7: ambulance (the rescue scene's vehicle) --------------------------------
W7 = ((430, 175), (840, 175))


def ambulance(lw, wheels=True, pose=None):
    o = []
    box = rect(560, 150, 960, 460, P.HOSPITAL_WHITE, lw, rx=22)
    cabin = cab([(360, 150), (360, 300), (380, 372), (420, 400), (566, 400), (566, 150)], lw,
                fill=P.HOSPITAL_WHITE)
    o += [cabin, box]
    o.append(rect(365, 153, 957, 190, "#d9e2ea"))
    o.append(rect(363, 230, 958, 262, P.MEDICAL_RED))
    o.append(cabin.replace('fill="' + P.HOSPITAL_WHITE + '"', 'fill="none"', 1))
    o.append(box.replace('fill="' + P.HOSPITAL_WHITE + '"', 'fill="none"', 1))
    # the cross on the box side, beacons
    o.append(rect(726, 290, 794, 430, P.MEDICAL_RED, lw * 0.7, rx=6))
    o.append(rect(690, 326, 830, 394, P.MEDICAL_RED, lw * 0.7, rx=6))
    o.append(rect(730, 330, 790, 390, P.MEDICAL_RED))
    o.append(light_bar(420, 540, 400, lw, h=16))
    o.append(beacon(920, 460, 15, lw))
    o.append(beacon(600, 460, 15, lw))
    o.append(poly(rounded_poly([(376, 282), (392, 364), (466, 364), (466, 282)], 12), P.GLASS, lw))
    o.append(poly([(394, 294), (412, 294), (436, 358), (418, 358)], P.GLASS_SHINE, extra=' opacity="0.8"'))
    o.append(window(478, 282, 552, 364, lw))
    o.append(door(472, 170, 558, 368, lw))
    o.append(window(872, 300, 944, 420, lw))
    o.append(headlight(370, 238, 12, lw))
    o.append(bumper(346, 150, 390, 184, lw))
    o.append(taillight(950, 280, 962, 312, lw))
    o.append(_wheels(W7, 62, lw, 150, wheels))
    return "".join(o)


def _veh(draw, wheels, r, extent, name):
    return {"draw": draw, "wheels": wheels, "r": r, "extent": extent, "name": name}


# extent: (x0, y0, x1, y1) including outlines, with the boom raised.
VEHICLES = {
    1: _veh(pumper, W1, 66, (317, 104, 967, 462), "pumper"),
    2: _veh(ladder_truck, W2, 62, (327, 109, 997, 475), "ladder truck"),
    3: _veh(tanker, W3, 64, (312, 106, 994, 477), "tanker"),
    4: _veh(rescue_truck, W4, 68, (335, 105, 1001, 551), "rescue truck"),
    5: _veh(crash_tender, W5, 66, (347, 114, 981, 527), "crash tender"),
    6: _veh(platform_truck, W6, 68, (317, 107, 920, 637), "platform truck"),
    7: _veh(ambulance, W7, 62, (341, 108, 966, 489), "ambulance"),
}
# On the road the platform truck folds its boom and the rescue truck lowers
# its light mast, so every road view stays low; their extents in that pose:
ROAD_POSE = {4: "folded", 6: "folded"}
ROAD_EXTENT = {4: (335, 105, 1001, 481), 6: (317, 107, 989, 453)}
