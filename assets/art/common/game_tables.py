"""The numbers the game's scenes and the pictures must agree on, read from
the game's own header (game/scenes/ArtTables.h), so each lives in one place.

    from art.common.game_tables import TABLES
    TABLES["craneSmokePosition"]      # (337.0, 126.0)
    TABLES["componentPosi"][0]        # (696.5, 281.5): vehicle 0, piece 1

A point or size is an (x, y) / (w, h) tuple of floats, a table a tuple of
them. The header's form is fixed (see its first comment); anything else in it
is an error here, so a table the art silently misses cannot happen."""

import os
import re

HEADER = os.path.normpath(os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "game", "scenes",
    "ArtTables.h"))

_NUMBER = r"-?\d+(?:\.\d+)?"
_PAIR = re.compile(rf"\{{\s*({_NUMBER})\s*,\s*({_NUMBER})\s*\}}")
_DECLARATION = re.compile(
    r"inline\s+constexpr\s+engine::(?:Point|Size)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*=\s*"
    r"(\{.*?\})\s*;", re.S)


def _strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def parse(text, where=HEADER):
    """{name: pair or tuple of pairs} of every table in header text."""
    code = _strip_comments(text)
    tables = {}
    for match in _DECLARATION.finditer(code):
        name, count, body = match.group(1), match.group(2), match.group(3)
        if name in tables:
            raise ValueError(f"{where}: {name} is declared twice")
        if count is None:
            pair = _PAIR.fullmatch(body.strip())
            if not pair:
                raise ValueError(f"{where}: {name} is not one {{x, y}} pair")
            tables[name] = (float(pair.group(1)), float(pair.group(2)))
            continue
        inner = body.strip()[1:-1]
        pairs = [(float(x), float(y)) for x, y in _PAIR.findall(inner)]
        rest = _PAIR.sub("", inner).replace(",", "").strip()
        if rest or len(pairs) != int(count):
            raise ValueError(f"{where}: {name} has {len(pairs)} pairs for [{count}]"
                             + (f" and stray text {rest[:20]!r}" if rest else ""))
        tables[name] = tuple(pairs)
    stray = _DECLARATION.sub("", code)
    if "constexpr" in stray:
        raise ValueError(f"{where}: a table is not in the form this reader knows")
    return tables


def _load():
    with open(HEADER, encoding="utf-8") as f:
        return parse(f.read())


TABLES = _load()
