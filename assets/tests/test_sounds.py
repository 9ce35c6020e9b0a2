"""Every sound of the package decodes, lasts as long as its use needs, is
levelled with the others, and the looping ones loop without a gap or click."""

import os
import sys
import unittest

import numpy as np

from common import ASSETS, decode_mp3, expected_assets, package_dir

# Sounds the game plays as loops; everything else is a one-shot effect.
LOOPS = {
    "Sounds/backgroundmusic.mp3", "Sounds/6.alarm-1.mp3", "Sounds/TruckDriving1.mp3",
    "Sounds/11.driving.mp3", "Sounds/5.Fire.mp3", "Sounds/15.water pipe.mp3",
    "Sounds/16.foam extinguisher.mp3", "Sounds/17.Ambulance.mp3",
}
MUSIC = "Sounds/backgroundmusic.mp3"
EFFECT_S = (0.1, 2.5)
LOOP_S = (1.0, 10.0)
MUSIC_S = (20.0, 40.0)


def windowed_rms(x, block):
    n = len(x) // block * block
    return np.sqrt((x[:n].reshape(-1, block) ** 2).mean(axis=1))


class Sounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        package = package_dir()
        cls.decoded, cls.problems = {}, []
        for name in (n for n in expected_assets() if n.startswith("Sounds/")):
            path = os.path.join(package, name)
            if not os.path.isfile(path):
                continue  # the existence test names it
            try:
                cls.decoded[name] = decode_mp3(path)
            except AssertionError as e:
                cls.problems.append(str(e))

    def test_every_sound_decodes_at_44100(self):
        self.assertEqual(self.problems, [])
        rates = {n: r for n, (_, r) in self.decoded.items() if r != 44100}
        self.assertEqual(rates, {})

    def test_durations_suit_their_use(self):
        wrong = []
        for name, (x, rate) in self.decoded.items():
            lo, hi = MUSIC_S if name == MUSIC else LOOP_S if name in LOOPS else EFFECT_S
            seconds = len(x) / rate
            if not lo <= seconds <= hi:
                wrong.append(f"{name}: {seconds:.2f} s, want {lo}-{hi} s")
        self.assertEqual(wrong, [])

    def test_levels_are_even_and_never_clip(self):
        loudness, wrong = {}, []
        for name, (x, rate) in self.decoded.items():
            peak = np.max(np.abs(x))
            if peak >= 0.999 or peak < 0.05:
                wrong.append(f"{name}: peak {peak:.3f}")
            r = windowed_rms(x, rate // 20)
            loud = r[r > r.max() * 10 ** (-45 / 20)]
            loudness[name] = 20 * np.log10(np.sqrt((loud ** 2).mean()))
        self.assertEqual(wrong, [])
        median = np.median(list(loudness.values()))
        uneven = [f"{n}: {db:.1f} dB (median {median:.1f})" for n, db in loudness.items()
                  if abs(db - median) > 7.0]
        self.assertEqual(uneven, [])

    def test_loops_have_no_gap_at_either_end(self):
        wrong = []
        for name in LOOPS & set(self.decoded):
            x, rate = self.decoded[name]
            body = np.sqrt((x ** 2).mean())
            edge = rate // 50  # 20 ms
            for where, part in (("start", x[:edge]), ("end", x[-edge:])):
                level = np.sqrt((part ** 2).mean())
                if level < 0.2 * body:
                    wrong.append(f"{name}: {where} is {20 * np.log10(level / body + 1e-12):.0f} dB"
                                 " below the body (a gap at the seam)")
        self.assertEqual(wrong, [])

    def test_loops_join_without_a_click(self):
        wrong = []
        for name in LOOPS & set(self.decoded):
            x, _ = self.decoded[name]
            # Across the seam the wave must bend no more sharply than it does
            # almost everywhere else.
            curvature = np.abs(np.diff(x, 2))
            seam = max(abs(x[0] - 2 * x[-1] + x[-2]), abs(x[1] - 2 * x[0] + x[-1]))
            limit = np.percentile(curvature, 99.5)
            if seam > limit:
                wrong.append(f"{name}: seam curvature {seam:.4f} > {limit:.4f}")
        self.assertEqual(wrong, [])


class SoundRecipes(unittest.TestCase):
    """The recipes themselves, without a package."""

    @classmethod
    def setUpClass(cls):
        if ASSETS not in sys.path:
            sys.path.insert(0, ASSETS)
        from sounds import build, catalog
        cls.build, cls.catalog = build, catalog

    def test_recipes_cover_every_named_sound_and_mark_loops(self):
        named = {n for n in expected_assets() if n.startswith("Sounds/")}
        self.assertEqual(set(self.catalog.SOUNDS), named)
        marked = {n for n, s in self.catalog.SOUNDS.items() if s.loop}
        self.assertEqual(marked, LOOPS)

    def test_rebuilding_a_sound_gives_the_same_bytes(self):
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            outs = []
            for i in range(2):
                dest = os.path.join(tmp, f"{i}.mp3")
                self.assertIsNone(self.build.make_mp3("Sounds/5.Fire.mp3", dest))
                with open(dest, "rb") as f:
                    outs.append(f.read())
        self.assertEqual(outs[0], outs[1])

    def test_unknown_sound_is_reported_not_raised(self):
        self.assertIsNotNone(self.build.make_mp3("Sounds/none.mp3", os.devnull))


if __name__ == "__main__":
    unittest.main()
