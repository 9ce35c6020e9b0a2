#!/usr/bin/env bash
# Redraws the scene pictures the README shows (docs/scenes/): builds the debug
# preset, plays the playthrough scenarios that shoot every scene at
# 1920x1080, and keeps one picture per scene, 480 pixels wide, as JPEGs. Run it when a
# scene's look changes on purpose, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -R '^e2e\.(screenshots|choices|action_screenshots|doctor)$'
/usr/bin/python3 - <<'PY'
import os
from PIL import Image

shots = "build/debug/tests/e2e"
size = "1920x1080"
scenes = [  # README picture, scenario, the run's folder, screenshot
    ("loading", "screenshots", "shots", "loading"),
    ("home", "screenshots", "shots", "home"),
    ("cut_scene", "screenshots", "shots", "crash"),
    ("outfit", "choices", "choices_v1", "v1_outfit_after"),
    ("vehicle", "choices", "choices_v1", "v1_vehicle_after"),
    ("puzzle", "choices", "choices_v1", "v1_puzzle_scrolled"),
    ("drive", "action_screenshots", "drive_shots", "drive_full"),
    ("fire_outside", "action_screenshots", "fire_shots", "fire_outside"),
    ("fire", "action_screenshots", "fire_shots", "fire_hose"),
    ("net", "action_screenshots", "drop_shots", "drop_fall"),
    ("doctor", "doctor", "doctor", "doctor_during"),
    ("victory", "doctor", "doctor", "victory"),
    ("photo_saved", "doctor", "doctor", "photo_saved"),
    ("start_over", "screenshots", "shots", "start_over_dialog"),
]
os.makedirs("docs/scenes", exist_ok=True)
for name, scenario, run, shot in scenes:
    path = os.path.join(shots, scenario, "shots", f"{run}_{size}", shot + ".png")
    picture = Image.open(path).convert("RGB")
    picture = picture.resize((480, round(480 * picture.height / picture.width)), Image.LANCZOS)
    picture.save(os.path.join("docs/scenes", name + ".jpg"), quality=88, optimize=True)
print(f"docs/scenes: {len(scenes)} pictures")
PY
