"""The rescued child standing and smiling for the souvenir picture; the same
boy (1) and girl (2) as in the rescue net and the hospital bed."""

from art.doc_child import Pen, standing
from art.fx_svg import ellipse, svg

SHARE_W, SHARE_H = 260, 420


def share_child(kind):
    pen = Pen(SHARE_W / 2, 110, 0.56)
    body = ellipse(SHARE_W / 2, 392, 90, 9, "rgba(0,0,0,0.18)", sw=0)
    body += standing(pen, kind)
    return svg(SHARE_W, SHARE_H, body)


def pictures():
    return {f"UI/finish_page/share_child_{k}.png": share_child(k) for k in (1, 2)}
