"""Every particle file parses, carries what an emitter is built from, points
at a texture that exists beside it, and lasts as its scene needs: the sprays
run until the finger lifts, the one-off effects end by themselves."""

import os
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

from common import expected_assets, package_dir

NUMBER_KEYS = [
    "maxParticles", "angle", "angleVariance", "duration", "emitterType", "gravityx", "gravityy",
    "speed", "speedVariance", "radialAcceleration", "tangentialAcceleration", "particleLifespan",
    "particleLifespanVariance", "startParticleSize", "startParticleSizeVariance",
    "finishParticleSize", "sourcePositionVariancex", "sourcePositionVariancey",
    "rotationStart", "rotationEnd", "maxRadius", "minRadius", "rotatePerSecond",
    "blendFuncSource", "blendFuncDestination",
] + [f"{p}Color{c}" for p in ("start", "finish") for c in ("Red", "Green", "Blue", "Alpha")] \
  + [f"{p}ColorVariance{c}" for p in ("start", "finish") for c in ("Red", "Green", "Blue", "Alpha")]

# Held while the finger is down and removed when it lifts: must never end alone.
CONTINUOUS = {"UI/water.plist", "UI/powder.plist"}
# Removed automatically when finished: must end, and soon.
ONE_OFF_MAX_S = {"UI/home/smoke.plist": 2.0, "UI/waterEffect.plist": 2.0, "UI/fire.plist": 3.0}


def read_plist(path):
    """The top-level dict of a property list as {key: python value}."""
    root = ET.parse(path).getroot()
    if root.tag != "plist" or len(root) != 1 or root[0].tag != "dict":
        raise ValueError("not a <plist><dict> document")
    items = list(root[0])
    if len(items) % 2:
        raise ValueError("a key without a value")
    values = {}
    for key, value in zip(items[::2], items[1::2]):
        if key.tag != "key":
            raise ValueError(f"expected <key>, found <{key.tag}>")
        if value.tag in ("real", "integer"):
            values[key.text] = float(value.text)
        elif value.tag == "string":
            values[key.text] = value.text or ""
        elif value.tag in ("true", "false"):
            values[key.text] = value.tag == "true"
        else:
            raise ValueError(f"{key.text}: unexpected <{value.tag}>")
    return values


class ParticleFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = package_dir()
        cls.effects, cls.broken = {}, []
        for rel in (n for n in expected_assets() if n.endswith(".plist")):
            path = os.path.join(cls.package, rel)
            if not os.path.isfile(path):
                continue  # the existence test names it
            try:
                cls.effects[rel] = read_plist(path)
            except (ET.ParseError, ValueError, TypeError) as e:
                cls.broken.append(f"{rel}: {e}")

    def test_files_parse(self):
        self.assertEqual(self.broken, [])

    def test_emitters_have_every_key_with_sane_values(self):
        wrong = []
        for rel, v in self.effects.items():
            missing = [k for k in NUMBER_KEYS if not isinstance(v.get(k), float)]
            if missing:
                wrong.append(f"{rel}: missing or not numbers: {', '.join(missing)}")
                continue
            if v["maxParticles"] < 1 or v["particleLifespan"] <= 0:
                wrong.append(f"{rel}: no particles would live")
            if v["emitterType"] not in (0.0, 1.0):
                wrong.append(f"{rel}: emitterType {v['emitterType']}")
            colours = [v[k] for k in NUMBER_KEYS if "Color" in k and "Variance" not in k]
            if not all(0.0 <= c <= 1.0 for c in colours):
                wrong.append(f"{rel}: colour outside 0..1")
            if v["startColorAlpha"] <= 0:
                wrong.append(f"{rel}: particles start invisible")
        self.assertEqual(wrong, [])

    def test_textures_exist_beside_the_file(self):
        wrong = []
        for rel, v in self.effects.items():
            name = v.get("textureFileName", "")
            path = os.path.join(self.package, os.path.dirname(rel), name)
            if not name or not os.path.isfile(path):
                wrong.append(f"{rel}: texture {name!r} not found beside it")
                continue
            with Image.open(path) as img:
                if img.format != "PNG" or "A" not in img.getbands():
                    wrong.append(f"{rel}: texture {name} is not a PNG with alpha")
                elif img.getchannel("A").getextrema()[1] == 0:
                    wrong.append(f"{rel}: texture {name} is fully transparent")
        self.assertEqual(wrong, [])

    def test_durations_suit_how_the_scenes_use_them(self):
        wrong = []
        for rel, v in self.effects.items():
            if "duration" not in v:
                continue
            d = v["duration"]
            if rel in CONTINUOUS and d != -1:
                wrong.append(f"{rel}: duration {d}, but it must spray until removed (-1)")
            if rel in ONE_OFF_MAX_S:
                life = v["particleLifespan"] + v["particleLifespanVariance"]
                if d <= 0 or d + life > ONE_OFF_MAX_S[rel]:
                    wrong.append(f"{rel}: lasts {d} s + {life} s, want an end within "
                                 f"{ONE_OFF_MAX_S[rel]} s")
                rate = v.get("emissionRate", v["maxParticles"] / v["particleLifespan"])
                if rate * d < 10:
                    wrong.append(f"{rel}: a burst of only {rate * d:.0f} particles")
        self.assertEqual(wrong, [])


if __name__ == "__main__":
    unittest.main()
