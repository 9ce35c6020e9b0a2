"""Finds everything the package is made of and turns it into jobs: picture
modules (every art/*.py that defines pictures() or copies()), hand-made
overrides under art/files/, sounds, particle effects and the font."""

import dataclasses
import glob
import hashlib
import importlib
import os
import sys
import time
import traceback

from jobs import PICTURE_KINDS, Job

PICTURE_EXTS = (".png", ".jpg")
SLOW_MODULE_S = 2.0


@dataclasses.dataclass
class Collected:
    outputs: dict = dataclasses.field(default_factory=dict)   # path -> Job
    errors: list = dataclasses.field(default_factory=list)
    # Parts with a failed source: their outputs are unknown, so none is stale.
    failed_parts: set = dataclasses.field(default_factory=set)
    # (origin, second path, picture path): made once every picture is known.
    copies: list = dataclasses.field(default_factory=list)

    def fail(self, msg, part="pictures"):
        self.errors.append(msg)
        self.failed_parts.add(part)

    def add(self, job):
        other = self.outputs.get(job.path)
        if other is not None:
            self.errors.append(f"{job.path} is produced by both {other.origin} and {job.origin}")
            return
        self.outputs[job.path] = job


def check_path(path, exts=None, roots=None):
    """Why a package-relative path is unacceptable, or None."""
    if not isinstance(path, str) or not path:
        return "path is not a non-empty string"
    if path.startswith("/") or "\\" in path or any(p in ("", ".", "..") for p in path.split("/")):
        return "path must be relative, with '/' separators and no '.' or '..' parts"
    if roots and path.split("/")[0] not in roots and not any(
            path.split("/")[0].startswith(r + "-") for r in roots):
        return f"path must start with one of {', '.join(r + '/' for r in roots)}"
    if exts and not path.lower().endswith(exts):
        return f"path must end with {' or '.join(exts)}"
    return None


def _short_error(e):
    if isinstance(e, SyntaxError):
        return f"SyntaxError: {e.msg} at {os.path.basename(e.filename or '?')}:{e.lineno}"
    frames = traceback.extract_tb(e.__traceback__)
    where = f" at {os.path.basename(frames[-1].filename)}:{frames[-1].lineno}" if frames else ""
    return f"{type(e).__name__}: {e}{where}"


def picture_modules(assets):
    """(module name, file) of every candidate picture module, in name order."""
    found = []
    for file in sorted(glob.glob(os.path.join(assets, "art", "*.py"))):
        name = os.path.splitext(os.path.basename(file))[0]
        if not name.startswith("_"):
            found.append((name, file))
    return found


def collect_pictures(assets, result):
    if assets not in sys.path:
        sys.path.insert(0, assets)
    for name, file in picture_modules(assets):
        origin = f"art/{name}.py"
        started = time.monotonic()
        try:
            module = importlib.import_module(f"art.{name}")
            make = getattr(module, "pictures", None)
            copy = getattr(module, "copies", None)
            if not callable(make) and not callable(copy):
                continue  # a helper module
            pictures = make() if callable(make) else {}
            copies = copy() if callable(copy) else {}
        except Exception as e:
            result.fail(f"{origin}: {_short_error(e)}")
            continue
        spent = time.monotonic() - started
        if spent > SLOW_MODULE_S:
            print(f"build_package: warning: {origin} took {spent:.1f} s to make its pictures",
                  flush=True)
        if not isinstance(pictures, dict) or not isinstance(copies, dict):
            which = "pictures()" if not isinstance(pictures, dict) else "copies()"
            wrong = pictures if not isinstance(pictures, dict) else copies
            result.fail(f"{origin}: {which} returned {type(wrong).__name__}, not dict")
            continue
        result.copies.extend((origin, second, first) for second, first in copies.items())
        for path, svg in pictures.items():
            problem = check_path(path, PICTURE_EXTS, ("UI",))
            if problem is None and not isinstance(svg, str):
                problem = f"SVG is {type(svg).__name__}, not str"
            if problem:
                result.fail(f"{origin}: {path!r}: {problem}")
                continue
            result.add(Job(path, "svg", (svg, None), origin, weight=max(1, len(svg) // 20000)))


def collect_overrides(assets, result):
    root = os.path.join(assets, "art", "files")
    for file in sorted(glob.glob(os.path.join(root, "**", "*.svg"), recursive=True)):
        rel = os.path.relpath(file, root).replace(os.sep, "/")[:-len(".svg")]
        origin = f"art/files/{rel}.svg"
        problem = check_path(rel, PICTURE_EXTS, ("UI",))
        if problem:
            result.fail(f"{origin}: {problem}")
            continue
        try:
            with open(file, encoding="utf-8") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError) as e:
            result.fail(f"{origin}: {e}")
            continue
        result.outputs.pop(rel, None)  # the hand-made picture wins over the module's
        result.add(Job(rel, "svg", (text, file), origin))


def collect_copies(result):
    """A picture that the game also loads by a literal path outside "UI/" is
    made a second time from the same source, hand-made override included, so
    the two files never disagree."""
    for origin, second, first in result.copies:
        problem = check_path(second, PICTURE_EXTS)
        source = result.outputs.get(first) if isinstance(first, str) else None
        if problem is None and (source is None or source.kind not in PICTURE_KINDS):
            problem = f"copies {first!r}, which no module or override makes"
        if problem:
            result.fail(f"{origin}: {second!r}: {problem}")
            continue
        result.add(Job(second, source.kind, source.payload, f"{origin} (a copy of {first})",
                       weight=source.weight, part=source.part))


def _sources_digest(folder):
    h = hashlib.sha256()
    for file in sorted(glob.glob(os.path.join(folder, "*.py"))):
        with open(file, "rb") as f:
            h.update(os.path.basename(file).encode() + b"\0" + f.read())
    return h.hexdigest()


def collect_sounds(assets, result):
    try:
        from sounds import catalog
        names = list(catalog.SOUNDS)
    except Exception as e:
        result.fail(f"sounds/catalog.py: {_short_error(e)}", "sounds")
        return
    recipe = _sources_digest(os.path.join(assets, "sounds"))
    for name in names:
        problem = check_path(name, (".mp3",), ("Sounds",))
        if problem:
            result.fail(f"sounds/catalog.py: {name!r}: {problem}", "sounds")
            continue
        weight = 20 if catalog.SOUNDS[name].seconds > 5 else 3
        result.add(Job(name, "sound", (assets, name, recipe), "sounds/catalog.py", weight=weight, part="sounds"))


def collect_sound_overrides(assets, result):
    """A recorded sound dropped at sounds/files/<package path> replaces the
    synthesised one of that path, as an SVG under art/files/ does a picture."""
    root = os.path.join(assets, "sounds", "files")
    for file in sorted(glob.glob(os.path.join(root, "**", "*"), recursive=True)):
        if not os.path.isfile(file) or os.path.basename(file) == "README.md":
            continue
        rel = os.path.relpath(file, root).replace(os.sep, "/")
        origin = f"sounds/files/{rel}"
        problem = check_path(rel, (".mp3",), ("Sounds",))
        if problem:
            result.fail(f"{origin}: {problem}", "sounds")
            continue
        result.outputs.pop(rel, None)
        result.add(Job(rel, "copy", file, origin, part="sounds"))


def collect_particles(assets, result):
    try:
        from particles import effects
        plists = effects.plists()
        textures = effects.textures()
    except Exception as e:
        result.fail(f"particles/effects.py: {_short_error(e)}", "particles")
        return
    for path, xml in plists.items():
        problem = check_path(path, (".plist",), ("UI",))
        if problem:
            result.fail(f"particles/effects.py: {path!r}: {problem}", "particles")
            continue
        result.add(Job(path, "bytes", xml, "particles/effects.py", part="particles"))
    for path, svg in textures.items():
        result.add(Job(path, "svg", (svg, None), "particles/effects.py", part="particles"))


def collect_font(assets, result):
    try:
        from fonts import sources as fonts
        files = dict(fonts.FILES)
    except Exception as e:
        result.fail(f"fonts/sources.py: {_short_error(e)}", "font")
        return
    for path, src in files.items():
        if not os.path.isfile(src):
            result.fail(f"fonts/sources.py: {path}: source {src} is missing", "font")
            continue
        result.add(Job(path, "copy", src, "fonts/sources.py", part="font"))


def collect(assets, parts):
    result = Collected()
    if assets not in sys.path:
        sys.path.insert(0, assets)
    if "pictures" in parts:
        collect_pictures(assets, result)
        collect_overrides(assets, result)
        collect_copies(result)
    if "sounds" in parts:
        collect_sounds(assets, result)
        collect_sound_overrides(assets, result)
    if "particles" in parts:
        collect_particles(assets, result)
    if "font" in parts:
        collect_font(assets, result)
    return result
