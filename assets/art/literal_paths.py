"""Pictures the game also loads by a literal path, without the "UI" look-up:
the home scene preloads the cut-scene's truck frames as
"put_down_fire/crane_N.png" from the package root."""


def copies():
    return {f"put_down_fire/crane_{n}.png": f"UI/put_down_fire/crane_{n}.png" for n in (1, 2, 3)}
