"""The particle effects of the game, written as property lists in the usual
particle-designer layout, with their textures (drawn here as SVG) beside them.

Every emitter lists emissionRate explicitly. Loaders that ignore it derive the
rate as maxParticles / particleLifespan, which matches for the continuous
effects; the bursts (smoke, splash, fireworks) need the explicit rate to put
out their particles in the short time they emit."""

from xml.sax.saxutils import escape

GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771

# Keys an emitter is built from, with neutral values; each effect overrides
# only what makes it what it is.
BASE = {
    "configName": "",
    "maxParticles": 50,
    "emissionRate": 50.0,
    "duration": -1.0,
    "emitterType": 0,
    "angle": 90.0, "angleVariance": 0.0,
    "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0,
    "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    "textureFileName": "",
}

COLOUR_KEYS = ("startColor", "startColorVariance", "finishColor", "finishColorVariance")


def colours(start, finish, start_var=(0, 0, 0, 0), finish_var=(0, 0, 0, 0)):
    out = {}
    for prefix, rgba in zip(COLOUR_KEYS, (start, start_var, finish, finish_var)):
        for channel, value in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            out[prefix + channel] = float(value)
    return out


def emitter(name, texture, **values):
    unknown = set(values) - set(BASE) - {k + c for k in COLOUR_KEYS
                                         for c in ("Red", "Green", "Blue", "Alpha")}
    if unknown:
        raise KeyError(f"{name}: unknown emitter keys {sorted(unknown)}")
    d = dict(BASE)
    d.update(colours((1, 1, 1, 1), (1, 1, 1, 0)))
    d.update(values, configName=name, textureFileName=texture)
    return d


# Puffs of dust and smoke where the truck smashes through the barrier: one
# short burst that rises, swells and fades within about a second.
SMOKE = emitter(
    "smoke", "particle_smoke.png",
    maxParticles=40, emissionRate=90.0, duration=0.35,
    angle=90.0, angleVariance=70.0, speed=90.0, speedVariance=40.0,
    gravityx=-20.0, gravityy=40.0,
    particleLifespan=0.8, particleLifespanVariance=0.25,
    startParticleSize=60.0, startParticleSizeVariance=20.0,
    finishParticleSize=160.0, finishParticleSizeVariance=30.0,
    rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=90.0, rotationEndVariance=90.0,
    sourcePositionVariancex=30.0, sourcePositionVariancey=12.0,
    **colours((0.86, 0.86, 0.9, 0.9), (0.62, 0.62, 0.68, 0.0), (0.06, 0.06, 0.06, 0.1)),
)

# The hose's jet: it sprays for as long as the finger holds the hose and is
# removed when the finger lifts, so it never ends by itself. It leaves the
# nozzle up and to the right and arcs down under gravity.
WATER = emitter(
    "water", "particle_water.png",
    maxParticles=260, emissionRate=480.0, duration=-1.0,
    angle=26.0, angleVariance=4.0, speed=500.0, speedVariance=40.0,
    gravityx=0.0, gravityy=-900.0,
    particleLifespan=0.5, particleLifespanVariance=0.08,
    startParticleSize=14.0, startParticleSizeVariance=4.0,
    finishParticleSize=22.0, finishParticleSizeVariance=6.0,
    sourcePositionVariancex=3.0, sourcePositionVariancey=3.0,
    **colours((0.22, 0.6, 0.96, 1.0), (0.55, 0.8, 1.0, 0.45), (0.05, 0.08, 0.0, 0.0)),
)

# The extinguisher's powder: a widening white cloud blown out to the left of
# the nozzle, held like the water jet for as long as the finger is down.
POWDER = emitter(
    "powder", "particle_powder.png",
    maxParticles=180, emissionRate=260.0, duration=-1.0,
    angle=174.0, angleVariance=14.0, speed=260.0, speedVariance=60.0,
    gravityx=0.0, gravityy=30.0,
    radialAcceleration=-120.0, radialAccelVariance=40.0,
    particleLifespan=0.7, particleLifespanVariance=0.2,
    startParticleSize=22.0, startParticleSizeVariance=8.0,
    finishParticleSize=72.0, finishParticleSizeVariance=20.0,
    rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=0.0, rotationEndVariance=180.0,
    sourcePositionVariancex=2.0, sourcePositionVariancey=2.0,
    **colours((0.98, 0.98, 1.0, 0.95), (0.88, 0.9, 0.95, 0.0), (0.02, 0.02, 0.0, 0.05)),
)

# The medicine poured from the tipped bottle: a short stream of drops from
# the spout down and to the left, into the open mouth, gone about a second
# after it starts.
WATER_EFFECT = emitter(
    "waterEffect", "particle_drop.png",
    maxParticles=60, emissionRate=110.0, duration=0.45,
    angle=215.0, angleVariance=12.0, speed=110.0, speedVariance=20.0,
    gravityx=0.0, gravityy=-260.0,
    particleLifespan=0.45, particleLifespanVariance=0.1,
    startParticleSize=18.0, startParticleSizeVariance=5.0,
    finishParticleSize=8.0, finishParticleSizeVariance=3.0,
    sourcePositionVariancex=4.0, sourcePositionVariancey=4.0,
    **colours((0.36, 0.72, 1.0, 1.0), (0.75, 0.9, 1.0, 0.0), (0.05, 0.05, 0.0, 0.0)),
)

# One firework: a very short burst of many-coloured sparks that fly out in
# every direction, slow down, droop and fade; the scene removes it when done.
FIREWORK = emitter(
    "fire", "particle_spark.png",
    maxParticles=130, emissionRate=1600.0, duration=0.08,
    angle=90.0, angleVariance=180.0, speed=200.0, speedVariance=50.0,
    gravityx=0.0, gravityy=-110.0,
    radialAcceleration=-90.0, radialAccelVariance=20.0,
    particleLifespan=1.2, particleLifespanVariance=0.3,
    startParticleSize=26.0, startParticleSizeVariance=8.0,
    finishParticleSize=6.0, finishParticleSizeVariance=2.0,
    rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=0.0, rotationEndVariance=360.0,
    blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE,
    **colours((0.85, 0.6, 0.5, 1.0), (1.0, 0.9, 0.55, 0.0), (0.15, 0.4, 0.5, 0.0)),
)

EFFECTS = {
    "UI/home/smoke.plist": SMOKE,
    "UI/water.plist": WATER,
    "UI/powder.plist": POWDER,
    "UI/waterEffect.plist": WATER_EFFECT,
    "UI/fire.plist": FIREWORK,
}


def to_plist(values):
    """The property-list XML of one emitter, keys in a stable order."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        v = values[key]
        lines.append(f"\t<key>{escape(key)}</key>")
        if isinstance(v, bool):
            lines.append("\t<true/>" if v else "\t<false/>")
        elif isinstance(v, int):
            lines.append(f"\t<integer>{v}</integer>")
        elif isinstance(v, float):
            lines.append(f"\t<real>{v:g}</real>")
        else:
            lines.append(f"\t<string>{escape(str(v))}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def plists():
    return {path: to_plist(values) for path, values in EFFECTS.items()}


# --- textures: white or near-white so the emitters' colours tint them -------

def _svg(size, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}"><defs>{defs}</defs>{body}</svg>\n')


def soft_blob(size, core=0.35):
    """A round soft-edged puff."""
    c = size / 2
    defs = (f'<radialGradient id="g" cx="50%" cy="50%" r="50%">'
            f'<stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            f'<stop offset="{core}" stop-color="#fff" stop-opacity="0.85"/>'
            f'<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    return _svg(size, f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/>', defs)


def cloud_puff(size):
    """A cartoon puff made of overlapping soft circles, so smoke reads as
    drawn clouds rather than a blur."""
    defs = ('<radialGradient id="g" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="0.6" stop-color="#fff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    s = size / 64
    circles = [(32, 36, 20), (20, 30, 14), (44, 30, 14), (30, 22, 13), (40, 42, 12)]
    body = "".join(f'<circle cx="{x * s}" cy="{y * s}" r="{r * s}" fill="url(#g)"/>'
                   for x, y, r in circles)
    return _svg(size, body, defs)


def droplet(size):
    """A round water drop with a bright glint."""
    c = size / 2
    defs = ('<radialGradient id="g" cx="40%" cy="38%" r="60%">'
            '<stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="0.55" stop-color="#eaf6ff" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#cfe9ff" stop-opacity="0"/></radialGradient>')
    body = (f'<circle cx="{c}" cy="{c}" r="{c * 0.92}" fill="url(#g)"/>'
            f'<ellipse cx="{c * 0.72}" cy="{c * 0.66}" rx="{c * 0.18}" ry="{c * 0.12}" '
            f'fill="#fff" transform="rotate(-35 {c * 0.72} {c * 0.66})"/>')
    return _svg(size, body, defs)


def spark(size):
    """A four-pointed twinkle with a glowing centre."""
    c = size / 2
    defs = ('<radialGradient id="g" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="0.3" stop-color="#fff" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    a, b = c * 0.95, c * 0.16
    star = (f"M{c},{c - a} Q{c + b},{c - b} {c + a},{c} Q{c + b},{c + b} {c},{c + a} "
            f"Q{c - b},{c + b} {c - a},{c} Q{c - b},{c - b} {c},{c - a} Z")
    body = f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/><path d="{star}" fill="#fff"/>'
    return _svg(size, body, defs)


def textures():
    folder = {path: path.rsplit("/", 1)[0] for path in EFFECTS}
    drawings = {"particle_smoke.png": cloud_puff(64), "particle_water.png": droplet(32),
                "particle_powder.png": soft_blob(48), "particle_drop.png": droplet(32),
                "particle_spark.png": spark(32)}
    out = {}
    for path, values in EFFECTS.items():
        name = values["textureFileName"]
        out[f"{folder[path]}/{name}"] = drawings[name]
    return out
