"""Every sound of the game: its file name, whether it loops and the recipe
that makes it. Recipes are seeded, so every build writes the same samples."""

import dataclasses

import numpy as np

from sounds import music
from sounds.synth import (SR, additive, bandpass, decay_env, formants, glide, lowpass, mix,
                          noise_band, place, samples, sine, spectral, square_soft, time_axis,
                          white)


@dataclasses.dataclass(frozen=True)
class Sound:
    make: object          # () -> numpy array of samples at SR
    seconds: float        # nominal length, for scheduling and checks
    loop: bool = False
    loudness_db: float = -16.0


# --- loops ------------------------------------------------------------------

def alarm_bell():
    """An electric fire bell: a hammer striking a bell sixteen times a second,
    so it rings on continuously."""
    n = samples(2.0)
    strike_every = n // 32
    ring = np.zeros(samples(0.25))
    f0 = 1310.0
    for ratio, amp, tau in [(1.0, 1.0, 0.20), (2.76, 0.55, 0.10), (5.40, 0.30, 0.05),
                            (8.93, 0.15, 0.03)]:
        ring += amp * sine(f0 * ratio, len(ring)) * decay_env(len(ring), tau, 0.0005)
    clack = noise_band(samples(0.006), 2000, 8000, 61) * decay_env(samples(0.006), 0.002)
    out = np.zeros(n)
    for k in range(32):
        place(out, ring, k * strike_every, 0.8 + 0.2 * (k % 2), wrap=True)
        place(out, clack, k * strike_every, 0.25, wrap=True)
    # A slow swell keeps it from sounding like a buzzer.
    swell = 1.0 + 0.12 * np.sin(2 * np.pi * 2 * np.arange(n) / n)
    return out * swell


def engine(rpm_hz, n, seed, rough=0.4, growl=0.6):
    """A diesel engine: a firing pulse train through a low resonance, plus a
    little rumbling noise. The firing rate is a whole number of cycles per
    loop, and its slight wobble too."""
    t = np.arange(n)
    wobble = 1.0 + 0.02 * np.sin(2 * np.pi * 3 * t / n)
    f = rpm_hz * wobble
    partials = [(1, 1.0), (2, 0.7 * growl), (3, 0.5), (4, 0.35 * growl), (5, 0.2), (6, 0.15),
                (8, 0.08), (10, 0.05)]
    tone = additive(f, partials, n, periodic=True)
    tone = spectral(tone, lowpass(420, 2), circular=True)
    rumble = spectral(white(n, seed), bandpass(40, 900, 1), circular=True)
    rumble *= 0.6 + 0.4 * (0.5 + 0.5 * np.sin(2 * np.pi * _cycles(rpm_hz, n) * t / n))
    return tone + rough * rumble / np.std(rumble) * np.std(tone)


def _cycles(freq, n):
    return max(1, round(freq * n / SR))


def truck_driving():
    n = samples(2.0)
    return engine(34.0, n, 11, rough=0.45)


def driving():
    # Cruising: a little higher revs than the arriving truck, plus tyre hiss.
    n = samples(3.0)
    hiss = spectral(white(n, 12), bandpass(300, 3000, 1), circular=True)
    e = engine(44.0, n, 13, rough=0.35, growl=0.5)
    return e + 0.12 * hiss / np.std(hiss) * np.std(e)


def water_hose():
    """A strong jet: bright rushing noise with a slow, irregular flutter."""
    n = samples(2.0)
    rush = spectral(white(n, 21), bandpass(700, 7000, 1), circular=True)
    t = np.arange(n)
    flutter = 1.0 + 0.15 * np.sin(2 * np.pi * 5 * t / n) + 0.08 * np.sin(2 * np.pi * 13 * t / n)
    low = spectral(white(n, 22), bandpass(150, 600, 1), circular=True)
    return rush * flutter + 0.35 * low


def foam_extinguisher():
    """A pressurised hiss: higher and airier than the hose, with small puffs."""
    n = samples(2.0)
    hiss = spectral(white(n, 31), bandpass(2500, 12000, 2), circular=True)
    t = np.arange(n)
    puffs = 1.0 + 0.25 * np.maximum(0, np.sin(2 * np.pi * 6 * t / n)) ** 4
    body = spectral(white(n, 32), bandpass(400, 1800, 1), circular=True)
    return hiss * puffs + 0.3 * body


def fire_crackle():
    """A fire: a low roar with random crackles and pops scattered round the loop."""
    n = samples(4.0)
    roar = spectral(white(n, 41), bandpass(60, 500, 1), circular=True)
    roar *= 1.0 + 0.3 * np.sin(2 * np.pi * 3 * np.arange(n) / n)
    out = roar / np.std(roar) * 0.25
    r = np.random.default_rng(42)
    for _ in range(140):
        length = samples(r.uniform(0.002, 0.012))
        pop = white(length, int(r.integers(1 << 30))) * decay_env(length, length / SR / 3)
        pop = spectral(pop, bandpass(r.uniform(800, 2500), 9000, 1))
        place(out, pop, r.integers(n), r.uniform(0.3, 1.2), wrap=True)
    return out


def ambulance():
    """Two-tone hi-lo siren, one tone every half second."""
    n = samples(2.0)
    half = n // 4
    f = np.concatenate([np.full(half, 960.0), np.full(half, 770.0)] * 2)
    f = np.concatenate([f, np.full(n - len(f), 770.0)])
    # Round the corners of the frequency steps, circularly.
    k = samples(0.02)
    kernel = np.ones(k) / k
    f = np.real(np.fft.ifft(np.fft.fft(f) * np.fft.fft(np.concatenate([kernel, np.zeros(n - k)]))))
    tone = additive(f, [(1, 1.0), (2, 0.45), (3, 0.3), (4, 0.12), (5, 0.08)], n, periodic=True)
    return spectral(tone, lowpass(3500, 2), circular=True)


# --- one-shots ----------------------------------------------------------------

def crash():
    """The truck smashing through the barrier: a thump, breaking wood and
    plastic, and rattling bits settling."""
    n = samples(1.4)
    thump = sine(glide(120, 40, n), n) * decay_env(n, 0.12)
    smash = noise_band(n, 300, 6000, 51) * decay_env(n, 0.18)
    clank = np.zeros(n)
    for ratio, amp in [(1.0, 1.0), (2.31, 0.6), (3.87, 0.4), (5.1, 0.25)]:
        clank += amp * sine(410 * ratio, n)
    clank *= decay_env(n, 0.25) * 0.3
    debris = np.zeros(n)
    r = np.random.default_rng(52)
    for _ in range(28):
        at = int(samples(0.15) + r.exponential(samples(0.25)))
        length = samples(r.uniform(0.01, 0.04))
        bit = noise_band(length, 1500, 7000, int(r.integers(1 << 30))) * decay_env(length, 0.008)
        place(debris, bit, at, r.uniform(0.15, 0.5) * np.exp(-at / SR / 0.5))
    return thump * 1.2 + smash + clank + debris


def barrier_hit():
    """Bumping a road barrier: a dull knock and a short plastic rattle."""
    n = samples(0.6)
    knock = sine(glide(160, 70, n), n) * decay_env(n, 0.07)
    body = noise_band(n, 200, 2500, 71) * decay_env(n, 0.06)
    rattle = np.zeros(n)
    for i, at in enumerate([0.05, 0.11, 0.16, 0.22]):
        length = samples(0.02)
        place(rattle, noise_band(length, 1200, 5000, 72 + i) * decay_env(length, 0.006),
              samples(at), 0.5 / (i + 1))
    return knock + 0.6 * body + rattle


def water_collected():
    """Catching a water canister: a bubbly rising blip and a bright ding."""
    n = samples(0.55)
    blip_n = samples(0.12)
    blip = sine(glide(400, 1100, blip_n), blip_n) * decay_env(blip_n, 0.05)
    ding = additive(1568.0, [(1, 1.0), (2, 0.3), (3, 0.12)], n) * decay_env(n, 0.15)
    out = np.zeros(n)
    place(out, blip, 0)
    place(out, blip * 0.7, samples(0.06))
    place(out, ding[:n - samples(0.1)], samples(0.1), 0.8)
    return out


def ui_click():
    """The next button: a soft, rounded pop."""
    n = samples(0.2)
    pop = sine(glide(900, 500, n), n) * decay_env(n, 0.03, 0.001)
    tick = noise_band(samples(0.004), 2000, 8000, 81) * 0.3
    return mix(n, pop, tick)


def play_fanfare():
    """The play button: a quick rising major arpeggio."""
    n = samples(0.75)
    out = np.zeros(n)
    for i, f in enumerate([523.25, 659.25, 783.99, 1046.5]):
        m = n - samples(0.07 * i)
        note = additive(f, [(1, 1.0), (2, 0.35), (3, 0.15), (4, 0.05)], m) * decay_env(m, 0.22)
        place(out, note, samples(0.07 * i), 0.8 if i < 3 else 1.0)
    return out


def choose_sparkle():
    """An outfit chosen: two bright bell notes a fifth apart."""
    n = samples(0.45)
    out = np.zeros(n)
    for i, f in enumerate([1046.5, 1568.0]):
        m = n - samples(0.09 * i)
        bell = additive(f, [(1, 1.0), (2.0, 0.4), (3.0, 0.2), (4.2, 0.1)], m) * decay_env(m, 0.13)
        place(out, bell, samples(0.09 * i))
    return out


def magnifier_zoom():
    """A vehicle chosen: a rising whoosh that lands on a ding, like zooming in."""
    n = samples(0.6)
    whoosh_n = samples(0.3)
    sweep = np.linspace(0, 1, whoosh_n)
    whoosh = noise_band(whoosh_n, 500, 4000, 91) * np.sin(np.pi * sweep) ** 2
    whoosh += 0.5 * sine(glide(300, 1200, whoosh_n), whoosh_n) * np.sin(np.pi * sweep) ** 2
    ding_n = n - samples(0.25)
    ding = additive(1318.5, [(1, 1.0), (2, 0.35), (3, 0.15)], ding_n) * decay_env(ding_n, 0.12)
    out = np.zeros(n)
    place(out, whoosh, 0, 0.6)
    place(out, ding, samples(0.25))
    return out


def puzzle_snap():
    """A piece clicking into place: a crisp snap with a woody knock."""
    n = samples(0.25)
    snap = noise_band(samples(0.01), 2500, 9000, 101) * decay_env(samples(0.01), 0.002)
    knock = additive(620.0, [(1, 1.0), (2.7, 0.4), (4.1, 0.2)], n) * decay_env(n, 0.035)
    return mix(n, snap * 0.8, knock)


def ice_rattle():
    """An ice bag rubbed on a bruise: crunchy cubes knocking, over a cold shimmer."""
    n = samples(0.9)
    out = np.zeros(n)
    r = np.random.default_rng(111)
    for _ in range(24):
        at = int(r.uniform(0, 0.7) * SR)
        f = r.uniform(1800, 3600)
        m = samples(0.05)
        clink = additive(f, [(1, 1.0), (2.4, 0.4)], m) * decay_env(m, 0.012)
        place(out, clink, at, r.uniform(0.3, 0.8))
        place(out, noise_band(samples(0.02), 1500, 6000, int(r.integers(1 << 30)))
              * decay_env(samples(0.02), 0.006), at, 0.3)
    shimmer = noise_band(n, 5000, 11000, 112) * np.sin(np.pi * np.linspace(0, 1, n)) * 0.08
    return out + shimmer


def medicine_pour():
    """Medicine poured from a bottle: a string of glugging bubbles."""
    n = samples(1.1)
    out = np.zeros(n)
    r = np.random.default_rng(121)
    at = 0.0
    while at < 0.95:
        m = samples(r.uniform(0.04, 0.08))
        f0 = r.uniform(350, 650)
        bubble = sine(glide(f0, f0 * 2.2, m), m) * decay_env(m, 0.025)
        place(out, bubble, samples(at), r.uniform(0.5, 1.0))
        at += r.uniform(0.05, 0.11)
    return out


def capsule_gulp():
    """A capsule swallowed: a small pop and a low gulp."""
    n = samples(0.45)
    pop_n = samples(0.05)
    pop = sine(glide(1400, 700, pop_n), pop_n) * decay_env(pop_n, 0.012)
    gulp_n = samples(0.22)
    gulp = sine(glide(260, 140, gulp_n), gulp_n) * np.sin(np.pi * np.linspace(0, 1, gulp_n))
    gulp = spectral(gulp + 0.15 * noise_band(gulp_n, 100, 800, 131), lowpass(900))
    out = np.zeros(n)
    place(out, pop, 0, 0.7)
    place(out, gulp, samples(0.14))
    return out


def thermometer_beep():
    """A digital thermometer done: three short high beeps."""
    n = samples(0.85)
    out = np.zeros(n)
    m = samples(0.12)
    beep = square_soft(2093.0, m, harmonics=5) * np.minimum(1, np.minimum(
        np.arange(m), np.arange(m)[::-1]) / samples(0.005))
    for i in range(3):
        place(out, beep, samples(0.05 + 0.25 * i), 0.6)
    return out


def eyewash_drops():
    """Eye drops: two soft water drips."""
    n = samples(0.7)
    out = np.zeros(n)
    for i, (at, f) in enumerate([(0.02, 900.0), (0.32, 1050.0)]):
        m = samples(0.12)
        drip = sine(glide(f, f * 2.5, m), m) * decay_env(m, 0.03)
        place(out, drip, samples(at))
        place(out, noise_band(samples(0.01), 3000, 9000, 141 + i) * 0.15, samples(at))
    return out


def xray_buzz():
    """An x-ray machine: an electric hum that swells, buzzes and powers down."""
    n = samples(1.6)
    hum = additive(120.0, [(k, 1.0 / k) for k in range(1, 30)], n)
    hum = spectral(hum, bandpass(100, 3000, 1))
    whine = sine(glide(2400, 3200, n), n) * 0.08
    env = np.interp(np.arange(n), [0, samples(0.2), samples(1.3), n - 1], [0, 1, 1, 0])
    flicker = 1.0 + 0.2 * np.sign(np.sin(2 * np.pi * 9 * time_axis(n)))
    return (hum * flicker + whine) * env


def pliers_pull():
    """Pliers pulling out a splinter: two metal clicks, then a quick pluck."""
    n = samples(0.65)
    out = np.zeros(n)
    for i, at in enumerate([0.0, 0.12]):
        m = samples(0.06)
        click = additive(3100.0 - 400 * i, [(1, 1.0), (1.9, 0.6), (3.3, 0.3)], m)
        click = click * decay_env(m, 0.01) + noise_band(m, 3000, 10000, 151 + i) * decay_env(m, 0.004)
        place(out, click, samples(at), 0.7)
    m = samples(0.25)
    pluck = sine(glide(500, 1500, m), m) * decay_env(m, 0.06)
    place(out, pluck, samples(0.3))
    return out


def bandage_stick():
    """A plaster put on: a short tape rip and a gentle pat."""
    n = samples(0.6)
    rip_n = samples(0.18)
    r = np.random.default_rng(161)
    grain = (r.random(rip_n) < 0.25) * white(rip_n, 162)
    rip = spectral(grain, bandpass(1500, 9000, 1)) * np.sin(np.pi * np.linspace(0, 1, rip_n)) ** 0.5
    pat_n = samples(0.15)
    pat = sine(glide(180, 90, pat_n), pat_n) * decay_env(pat_n, 0.03)
    pat += noise_band(pat_n, 200, 1500, 163) * decay_env(pat_n, 0.015) * 0.5
    out = np.zeros(n)
    place(out, rip, 0, 0.7)
    place(out, pat, samples(0.3))
    return out


def whistle(f_from, f_to, length, vibrato=6.0):
    n = samples(length)
    f = glide(f_from, f_to, n) * (1 + 0.015 * np.sin(2 * np.pi * vibrato * time_axis(n)))
    tone = additive(f, [(1, 1.0), (2, 0.12), (3, 0.05)], n)
    breath = noise_band(n, 1500, 6000, int(f_from)) * 0.04
    env = np.interp(np.arange(n), [0, samples(0.04), n - samples(0.15), n - 1], [0, 1, 0.8, 0])
    return (tone + breath) * env


def people_fall():
    """Someone jumping from a window: a falling slide-whistle 'wheee'."""
    return whistle(1800.0, 500.0, 1.2)


def fall_and_up():
    """Caught in the net: a springy boing and a happy rising whistle."""
    n = samples(0.9)
    boing_n = samples(0.45)
    t = time_axis(boing_n)
    f = 140 * (1 + 0.35 * np.sin(2 * np.pi * 9 * t) * np.exp(-t / 0.15))
    boing = additive(f, [(1, 1.0), (2, 0.4), (3, 0.2)], boing_n) * decay_env(boing_n, 0.16)
    up = whistle(600.0, 1500.0, 0.45)
    out = np.zeros(n)
    place(out, boing, 0)
    place(out, up, samples(0.3), 0.6)
    return out


def hurrah():
    """A small crowd cheering 'hooray', with clapping."""
    n = samples(2.0)
    out = np.zeros(n)
    r = np.random.default_rng(201)
    ah = formants([(800, 160, 1.0), (1200, 200, 0.6), (2600, 300, 0.25)])
    oo = formants([(350, 120, 1.0), (800, 160, 0.4), (2400, 300, 0.1)])
    for v in range(9):
        base = r.uniform(180, 330)
        start = r.uniform(0.0, 0.15)
        hoo_n, ray_n = samples(r.uniform(0.25, 0.35)), samples(r.uniform(0.9, 1.2))
        t1, t2 = time_axis(hoo_n), time_axis(ray_n)
        hoo = additive(base * (1 + 0.02 * np.sin(2 * np.pi * 5.5 * t1)),
                       [(k, 1 / k) for k in range(1, 16)], hoo_n)
        ray_f = base * 1.3 * glide(1.0, 1.35, ray_n) * (1 + 0.03 * np.sin(2 * np.pi * 6 * t2))
        ray = additive(ray_f, [(k, 1 / k) for k in range(1, 16)], ray_n)
        hoo = spectral(hoo, oo) * np.sin(np.pi * np.linspace(0, 1, hoo_n)) ** 0.5
        ray = spectral(ray, ah) * np.interp(np.arange(ray_n), [0, samples(0.05), ray_n * 0.6, ray_n - 1],
                                            [0, 1, 0.8, 0])
        place(out, hoo, samples(start), r.uniform(0.6, 1.0))
        place(out, ray, samples(start) + hoo_n, r.uniform(0.6, 1.0))
    claps = np.zeros(n)
    for _ in range(40):
        m = samples(0.03)
        clap = noise_band(m, 800, 5000, int(r.integers(1 << 30))) * decay_env(m, 0.007)
        place(claps, clap, samples(r.uniform(0.2, 1.8)), r.uniform(0.3, 0.7))
    return out / np.max(np.abs(out)) + 0.5 * claps / max(1e-9, np.max(np.abs(claps)))


SOUNDS = {
    "Sounds/backgroundmusic.mp3": Sound(music.background_music, music.LENGTH_S, True, -19.0),
    "Sounds/6.alarm-1.mp3": Sound(alarm_bell, 2.0, True, -18.0),
    "Sounds/TruckDriving1.mp3": Sound(truck_driving, 2.0, True, -17.0),
    "Sounds/11.driving.mp3": Sound(driving, 3.0, True, -19.0),
    "Sounds/15.water pipe.mp3": Sound(water_hose, 2.0, True, -19.0),
    "Sounds/16.foam extinguisher.mp3": Sound(foam_extinguisher, 2.0, True, -20.0),
    "Sounds/5.Fire.mp3": Sound(fire_crackle, 4.0, True, -21.0),
    "Sounds/17.Ambulance.mp3": Sound(ambulance, 2.0, True, -19.0),
    "Sounds/TruckDriving1_crash.mp3": Sound(crash, 1.4),
    "Sounds/12.driving1.mp3": Sound(barrier_hit, 0.6),
    "Sounds/13.scaleplate.mp3": Sound(water_collected, 0.55),
    "Sounds/next.mp3": Sound(ui_click, 0.2),
    "Sounds/play.mp3": Sound(play_fanfare, 0.75),
    "Sounds/7.choose1.mp3": Sound(choose_sparkle, 0.45),
    "Sounds/4.magnifier.mp3": Sound(magnifier_zoom, 0.6),
    "Sounds/10.puzzle.mp3": Sound(puzzle_snap, 0.25),
    "Sounds/ice.mp3": Sound(ice_rattle, 0.9),
    "Sounds/medicine.mp3": Sound(medicine_pour, 1.1),
    "Sounds/capsule.mp3": Sound(capsule_gulp, 0.45),
    "Sounds/thermometer.mp3": Sound(thermometer_beep, 0.85),
    "Sounds/eyewash.mp3": Sound(eyewash_drops, 0.7),
    "Sounds/x-ray.mp3": Sound(xray_buzz, 1.6),
    "Sounds/pliers.mp3": Sound(pliers_pull, 0.65),
    "Sounds/bandage.mp3": Sound(bandage_stick, 0.6),
    "Sounds/18.people fall.mp3": Sound(people_fall, 1.2),
    "Sounds/19.people fall and up.mp3": Sound(fall_and_up, 0.9),
    "Sounds/20.Hurrah.mp3": Sound(hurrah, 2.0),
}
