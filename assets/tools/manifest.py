"""The package's memory of what each file was built from. It also marks the
folder as ours: stale files are only ever removed from a folder that has one,
so a mistyped --out cannot empty someone's directory."""

import json
import os

NAME = ".manifest.json"
FORMAT = 2


class ManifestError(Exception):
    pass


def load(out):
    """path -> (key, part) of the previous build; {} for a new package folder."""
    path = os.path.join(out, NAME)
    if not os.path.exists(path):
        if os.path.isdir(out) and os.listdir(out):
            raise ManifestError(f"{out} is not empty and has no {NAME}; refusing to write there")
        return {}
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if data.get("format") != FORMAT:
            return {}
        return {str(k): (str(v["key"]), str(v["part"])) for k, v in data["outputs"].items()}
    except (OSError, ValueError, KeyError, AttributeError, TypeError):
        # An unreadable manifest only costs a full rebuild.
        return {}


def save(out, outputs):
    """outputs: path -> (key, part)."""
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, NAME)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump({"format": FORMAT,
                   "outputs": {p: {"key": k, "part": part}
                               for p, (k, part) in sorted(outputs.items())}}, f, indent=0)
    os.replace(tmp, path)


def remove_output(out, rel):
    path = os.path.join(out, rel)
    if os.path.isfile(path):
        os.remove(path)
    # Drop folders the removal emptied, but never the package folder itself.
    d = os.path.dirname(path)
    while os.path.abspath(d) != os.path.abspath(out) and os.path.isdir(d) and not os.listdir(d):
        os.rmdir(d)
        d = os.path.dirname(d)
