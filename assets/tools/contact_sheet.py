"""Pages of thumbnails of every picture in the package, grouped by folder and
labelled with their names, on a checkerboard so transparent areas show. It is
for people reviewing the art, so it lives beside the package, not in it."""

import glob
import hashlib
import os

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PAGE_W = 2000
COLS = 9
THUMB = (196, 150)
BAND_H = 26
ROW_H = BAND_H + THUMB[1] + 46
TITLE_H = 40
MARGIN = 12
MAX_PAGE_H = 2600


def _font(path, size):
    try:
        return ImageFont.truetype(path, size)
    except OSError:
        return ImageFont.load_default()


def _checker(w, h, step=12, light=True):
    a, b = ((250, 250, 250), (226, 226, 232)) if light else ((70, 74, 86), (54, 58, 70))
    tile = Image.new("RGB", (step * 2, step * 2), a)
    d = ImageDraw.Draw(tile)
    d.rectangle((step, 0, 2 * step - 1, step - 1), fill=b)
    d.rectangle((0, step, step - 1, 2 * step - 1), fill=b)
    img = Image.new("RGB", (w, h))
    for y in range(0, h, 2 * step):
        for x in range(0, w, 2 * step):
            img.paste(tile, (x, y))
    return img


def _fit(text, font, width, draw):
    if draw.textlength(text, font=font) <= width:
        return text
    while text and draw.textlength("…" + text, font=font) > width:
        text = text[1:]
    return "…" + text


def _rows(paths):
    """Grid rows of (folder, path, starts_group) cells. Folders follow each
    other on a row, so the many small folders do not each take a whole row."""
    rows, row, last = [], [], None
    for p in sorted(paths, key=lambda p: (os.path.dirname(p), os.path.basename(p))):
        folder = os.path.dirname(p)
        if len(row) == COLS:
            rows.append(row)
            row = []
        row.append((folder, p, folder != last))
        last = folder
    if row:
        rows.append(row)
    return rows


def _layout(paths):
    per_page = max(1, (MAX_PAGE_H - TITLE_H - 2 * MARGIN) // ROW_H)
    rows = _rows(paths)
    return [rows[i:i + per_page] for i in range(0, len(rows), per_page)]


def _is_light(pic):
    """True when what is drawn is nearly white, which a light checkerboard
    would hide (particle textures are white so the effects can tint them)."""
    small = pic.resize((16, 16))
    px = [(r + g + b) / 3 for (r, g, b, a) in small.getdata() if a > 40]
    return bool(px) and sum(px) / len(px) > 225


def _thumb(out, rel):
    box_light, box_dark = _checker(*THUMB), _checker(*THUMB, light=False)
    try:
        with Image.open(os.path.join(out, rel)) as pic:
            size = pic.size
            pic = pic.convert("RGBA")
    except OSError:
        return box_light, "unreadable"
    # Small pictures are enlarged (up to 4x) so their detail shows.
    factor = min(4, THUMB[0] // max(1, size[0]), THUMB[1] // max(1, size[1]))
    if factor > 1:
        pic = pic.resize((size[0] * factor, size[1] * factor), Image.LANCZOS)
    pic.thumbnail(THUMB, Image.LANCZOS)
    box = box_dark if _is_light(pic) else box_light
    box.paste(pic, ((THUMB[0] - pic.width) // 2, (THUMB[1] - pic.height) // 2), pic)
    return box, f"{size[0]}x{size[1]}" + (f"  (shown x{factor})" if factor > 1 else "")


def _draw_page(out, rows, title):
    height = MARGIN * 2 + TITLE_H + len(rows) * ROW_H
    sheet = Image.new("RGB", (PAGE_W, height), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    label, header, big = _font(FONT_FILE, 13), _font(FONT_BOLD, 15), _font(FONT_BOLD, 26)
    draw.text((MARGIN, MARGIN), title, fill=(30, 30, 30), font=big)
    cell_w = (PAGE_W - 2 * MARGIN) // COLS
    shades = [(52, 64, 86), (86, 60, 52)]
    shade_of = {}
    for r, row in enumerate(rows):
        y = MARGIN + TITLE_H + r * ROW_H
        for i, (folder, rel, starts) in enumerate(row):
            x0 = MARGIN + i * cell_w
            shade = shade_of.setdefault(folder, shades[len(shade_of) % 2])
            draw.rectangle((x0, y, x0 + cell_w - 2, y + BAND_H - 4), fill=shade)
            if starts or i == 0:
                name = folder + "/" + ("" if starts else "  (cont.)")
                draw.text((x0 + 5, y + 3), _fit(name, header, cell_w * 3, draw), fill=(255, 255, 255),
                          font=header)
            cy = y + BAND_H
            box, caption = _thumb(out, rel)
            cx = x0 + (cell_w - THUMB[0]) // 2
            sheet.paste(box, (cx, cy))
            draw.rectangle((cx - 1, cy - 1, cx + THUMB[0], cy + THUMB[1]), outline=(180, 180, 190))
            draw.text((x0 + 3, cy + THUMB[1] + 4), _fit(os.path.basename(rel), label, cell_w - 6, draw),
                      fill=(20, 20, 20), font=label)
            draw.text((x0 + 3, cy + THUMB[1] + 22), caption, fill=(110, 110, 120), font=label)
    return sheet


def _page_names(base, count):
    stem, ext = os.path.splitext(base)
    return [base] if count == 1 else [f"{stem}_{i}{ext}" for i in range(1, count + 1)]


def update(out, paths, keys, base):
    """Redraws the pages when any picture changed; returns the page files
    written (empty when nothing changed)."""
    stem, ext = os.path.splitext(base)
    stamp_file = stem + ".key"
    h = hashlib.sha256()
    for p in paths:
        h.update(f"{p}={keys[p]}\n".encode())
    key = h.hexdigest()
    pages = _layout(paths) if paths else []
    names = _page_names(base, len(pages)) if pages else []
    if os.path.exists(stamp_file) and all(os.path.exists(n) for n in names):
        with open(stamp_file, encoding="utf-8") as f:
            if f.read().strip() == key:
                return []
    for old in glob.glob(glob.escape(stem) + "*" + ext):
        if old not in names and (old == base or old[len(stem):-len(ext)].lstrip("_").isdigit()):
            os.remove(old)
    for i, (rows, name) in enumerate(zip(pages, names), 1):
        title = f"Asset package pictures — page {i} of {len(pages)} ({len(paths)} pictures)"
        _draw_page(out, rows, title).save(name, optimize=False)
    with open(stamp_file, "w", encoding="utf-8") as f:
        f.write(key + "\n")
    return names
