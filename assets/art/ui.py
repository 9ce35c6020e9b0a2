"""Pictures of the shared interface (corner buttons, the confirmation dialog),
the title picture shown while loading and the home screen with its buttons.
Worded pictures have one variant per language folder."""

from art.common import palette as P
from art.common.frame import LEFT, RIGHT, WIDE_W, widened
from art import ui_scenery as S
from art.ui_svg import doc, outline, pill, round_button, star, text, fit_size

DESIGN_W, DESIGN_H = 1027, 768

# Game title and play word per language folder ("UI" holds the English ones).
TITLES = {"UI": "Fire Rescue", "UI-fr": "Les Pompiers", "UI-de": "Feuerwehr", "UI-es": "Bomberos"}
PLAY_WORDS = {"UI": "PLAY", "UI-fr": "JOUER", "UI-de": "SPIELEN", "UI-es": "JUGAR"}


# --- icons, drawn white on a coloured button face centred on (0, 0) ---------

def icon_home(s):
    return (f'<g transform="scale({s})">'
            f'<path d="M -24 -2 L 0 -24 L 24 -2 M -17 -8 V 20 H -6 V 6 H 6 V 20 H 17 V -8" '
            f'fill="none" stroke="{P.OUTLINE}" stroke-width="15" stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="M -17 -8 L 0 -23 L 17 -8 V 20 H 6 V 6 H -6 V 20 H -17 z" fill="#ffffff"/>'
            f'<path d="M -24 -2 L 0 -24 L 24 -2" fill="none" stroke="#ffffff" stroke-width="7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>'
            f'<rect x="9" y="-24" width="7" height="12" fill="#ffffff" {outline(3)}/>'
            '</g>')


def icon_more(s):
    tiles = ""
    for (x, y), c in zip(((-22, -22), (2, -22), (-22, 2), (2, 2)),
                         (P.FIRE_YELLOW, P.FIRE_RED, P.UI_GREEN, "#ffffff")):
        tiles += f'<rect x="{x}" y="{y}" width="20" height="20" rx="6" fill="{c}" {outline(4)}/>'
    return f'<g transform="scale({s})">{tiles}</g>'


def icon_camera(s):
    return (f'<g transform="scale({s})">'
            f'<rect x="-10" y="-22" width="20" height="10" rx="3" fill="#ffffff" {outline(4)}/>'
            f'<rect x="-26" y="-15" width="52" height="36" rx="9" fill="#ffffff" {outline(5)}/>'
            f'<circle cx="0" cy="3" r="12" fill="{P.UI_BLUE_DARK}" {outline(4)}/>'
            f'<circle cx="-3" cy="0" r="4" fill="{P.GLASS_SHINE}"/>'
            f'<circle cx="17" cy="-7" r="3" fill="{P.FIRE_YELLOW}"/>'
            '</g>')


def icon_arrow(s):
    arrow = "M -20 -9 H 2 V -24 L 26 0 L 2 24 V 9 H -20 z"
    return (f'<g transform="scale({s})">'
            f'<path d="{arrow}" fill="#ffffff" {outline(6)}/>'
            '</g>')


def icon_speaker(s, on):
    body = (f'<path d="M -26 -9 H -14 L 2 -23 V 23 L -14 9 H -26 z" fill="#ffffff" {outline(5)}/>')
    if on:
        waves = "".join(
            f'<path d="M {x} {-h} Q {x + h * 0.55} 0 {x} {h}" fill="none" stroke="{P.OUTLINE}" '
            f'stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M {x} {-h} Q {x + h * 0.55} 0 {x} {h}" fill="none" stroke="#ffffff" '
            f'stroke-width="5" stroke-linecap="round"/>'
            for x, h in ((10, 10), (19, 19)))
        return f'<g transform="scale({s})">{body}{waves}</g>'
    cross = (f'<path d="M 10 -10 L 28 10 M 28 -10 L 10 10" stroke="{P.OUTLINE}" stroke-width="13" '
             f'stroke-linecap="round"/>'
             f'<path d="M 10 -10 L 28 10 M 28 -10 L 10 10" stroke="{P.UI_RED}" stroke-width="6" '
             f'stroke-linecap="round"/>')
    return f'<g transform="scale({s})">{body}{cross}</g>'


def icon_button(size, icon, face=P.UI_BLUE, dark=P.UI_BLUE_DARK):
    r = size / 2 - 5
    c = size / 2
    return doc(size, size, round_button(c, c - 2, r, face, dark)
               + f'<g transform="translate({c},{c - 4})">{icon}</g>')


# --- dialog ------------------------------------------------------------------

def dialog_bg():
    """150 x 150, stretched as a nine-slice with 50-pixel caps: everything that
    changes along an edge stays inside the corners, the middle is flat."""
    return doc(150, 150,
               f'<rect x="4" y="4" width="142" height="142" rx="38" fill="{P.UI_BLUE_DARK}" {outline()}/>'
               f'<rect x="16" y="16" width="118" height="118" rx="27" fill="{P.UI_BLUE}"/>'
               f'<rect x="16" y="16" width="118" height="118" rx="27" fill="none" '
               f'stroke="{P.FIRE_YELLOW}" stroke-width="5"/>'
               f'<rect x="4" y="4" width="142" height="142" rx="38" fill="none" {outline()}/>')


def dialog_button(face, dark):
    """A blank button; the game writes its label in light cream on it."""
    w, h = 210, 96
    return doc(w, h, pill(4, 4, w - 8, h - 10, face, dark, radius=30))


# --- loading title picture -------------------------------------------------------

def title_block(cx, cy, title, size):
    """The game title: yellow letters, dark outline, a red glow band behind."""
    size = fit_size(title, 880, size)
    return (text(cx, cy + 10, title, size, fill=P.FIRE_RED_DARK, stroke=P.FIRE_RED_DARK,
                 stroke_width=size // 3.2)
            + text(cx, cy, title, size, fill=P.FIRE_YELLOW, stroke_width=size // 6))


def loading(title):
    """The title over the truck on its road, both in the band every screen
    shows; more road, hills and trees at the sides."""
    defs, sky = S.sky(WIDE_W, DESIGN_H, x=LEFT)
    body = sky
    body += S.sun(880, 150, 50)
    body += S.cloud(150, 150, 1.0) + S.cloud(700, 110, 0.8) + S.cloud(420, 310, 0.6)
    body += S.cloud(-190, 120, 0.9) + S.cloud(1210, 170, 0.8) + S.cloud(1290, 70, 0.5)
    body += S.hills(DESIGN_W, 560, left=LEFT, right=RIGHT)
    body += (f'<rect x="{LEFT - 10}" y="600" width="{WIDE_W + 20}" height="200" fill="{P.ROAD}" '
             f'{outline(5)}/>')
    body += "".join(f'<rect x="{x}" y="656" width="70" height="12" rx="6" fill="{P.ROAD_LINE}"/>'
                    for x in range(-20 - 140 * 3, RIGHT, 140))
    body += S.tree(-250, 600, 1.0) + S.tree(-120, 600, 1.3) + S.tree(-30, 600, 0.8)
    body += S.tree(1130, 600, 0.9) + S.tree(1240, 600, 1.25)
    body += S.tree(90, 600, 1.2) + S.tree(950, 600, 1.05)
    body += S.fire_truck(500, 640, 1.45)
    body += title_block(DESIGN_W / 2, 235, title, 130)
    body += "".join(f'<polygon points="{star(x, y, 22, 9)}" fill="{P.FIRE_YELLOW}" {outline(4)}/>'
                    for x, y in ((110, 250), (920, 265), (-150, 330), (1180, 300)))
    return doc(WIDE_W, DESIGN_H, widened(body), defs)


# --- home screen -----------------------------------------------------------------

def home_bg():
    """Title screen: the fire station in the middle (the play button sits on
    its sign, at the same point of the band on every screen), open sky above
    and a road below for the two bottom buttons; trees and hills at the sides."""
    defs, sky = S.sky(WIDE_W, DESIGN_H, x=LEFT)
    body = sky
    body += S.sun(120, 120, 48)
    body += S.cloud(330, 100, 0.9) + S.cloud(860, 140, 1.0) + S.cloud(600, 60, 0.6)
    body += S.cloud(-170, 170, 0.8) + S.cloud(1180, 90, 0.9)
    body += S.hills(DESIGN_W, 520, left=LEFT, right=RIGHT)
    body += S.tree(-260, 575, 1.0) + S.tree(-90, 590, 1.25) + S.tree(1120, 585, 1.2)
    body += S.tree(1270, 565, 0.95)
    body += S.tree(110, 590, 1.3) + S.tree(230, 560, 0.9) + S.tree(920, 590, 1.3) + S.tree(805, 565, 0.9)
    body += (f'<rect x="{LEFT - 10}" y="580" width="{WIDE_W + 20}" height="200" fill="{P.ROAD}" '
             f'{outline(5)}/>'
             f'<rect x="{LEFT - 10}" y="580" width="{WIDE_W + 20}" height="22" fill="{P.CHROME}" '
             f'{outline(4)}/>')
    body += "".join(f'<rect x="{x}" y="680" width="80" height="14" rx="7" fill="{P.ROAD_LINE}"/>'
                    for x in range(-30 - 160 * 3, RIGHT, 160))
    body += S.fire_station(DESIGN_W / 2, 590, 0.95)
    return doc(WIDE_W, DESIGN_H, widened(body), defs)


def play_button(word):
    w, h = 360, 150
    size = fit_size(word, 205, 66)
    body = pill(6, 6, w - 12, h - 16, P.UI_GREEN, P.UI_GREEN_DARK, radius=58)
    body += (f'<circle cx="78" cy="{h / 2 - 6}" r="46" fill="{P.FIRE_YELLOW}" {outline()}/>'
             f'<path d="M 64 {h / 2 - 32} L 104 {h / 2 - 6} L 64 {h / 2 + 20} z" fill="#ffffff" {outline(5)}/>')
    body += text(232, h / 2 - 6 + size * 0.36, word, size, fill="#ffffff", stroke_width=10)
    return doc(w, h, body)


def pictures():
    pics = {
        "UI/buttons/homepage.png": icon_button(88, icon_home(1.2)),
        "UI/buttons/moregames2.png": icon_button(88, icon_more(1.15)),
        "UI/buttons/camera.png": icon_button(88, icon_camera(1.15)),
        "UI/buttons/right.png": icon_button(100, icon_arrow(1.35), P.UI_GREEN, P.UI_GREEN_DARK),
        "UI/dialog/dialog_bg.png": dialog_bg(),
        "UI/dialog/dialog_btn_pos.png": dialog_button(P.UI_GREEN, P.UI_GREEN_DARK),
        "UI/dialog/dialog_btn_neg.png": dialog_button(P.UI_RED, P.UI_RED_DARK),
        "UI/home/bg.jpg": home_bg(),
        "UI/home/sound_on.png": icon_button(112, icon_speaker(1.45, True), P.FIRE_ORANGE, "#d06a10"),
        "UI/home/sound_off.png": icon_button(112, icon_speaker(1.45, False), P.CHROME_DARK, "#5f6b77"),
        "UI/home/moregames.png": icon_button(112, icon_more(1.5)),
    }
    for folder, title in TITLES.items():
        pics[f"{folder}/loadingbg.png"] = loading(title)
    for folder, word in PLAY_WORDS.items():
        pics[f"{folder}/home/play.png"] = play_button(word)
    return pics
