"""The whole game played on damaged packages and unkind folders, from the
loading picture to two photos, with no screenshots: it must play on to the
end, and say once, clearly, what it could not load.

damaged_package: the package intact first, to learn which files the game
reads (the trace's "file" events); then copies damaged by damage.py, one a
seed, each kind of damage on files the game reads. Each file the damage left
unloadable that the game reads is named by exactly one missing-file line; a
file cut short or garbled may still load (a cut JPEG shows its top) or is
named once; nothing else is missing, and nothing about a damaged file is
said twice. What a seed damages does not change when a file is added to the
package, which is checked on a copy holding one more.

damaged_folders: a settings file that is not one, a writable folder the
game may not write, and a pictures folder (and an album folder) the photo
cannot be written to: the game plays on, and a photo not saved says so.
"""

import os
import re
import shutil
import stat

import damage
import doctor
import whole_game
from harness import MISSING_FILE, SIZES, scenario
from trace_check import CheckFailed, expect

SIZE = SIZES[0]
# Each seed damages files the game reads in every way damage.py knows for
# pictures, sounds and particle files, and the font one way, which the seed
# turns: five seeds in a row take it all five ways.
SEEDS = (1, 2, 3, 4, 5, 6)
# This one is drawn, every frame, in a small window: what loads of a damaged
# file (a cut picture or font, an emitter of wild numbers) is drawn as well.
DRAWN_SEED, DRAWN_SIZE = 6, "400x300"
# Added to a copy of the package, read by nothing.
UNUSED = "UI/unused/added_picture.png"
# A settings file that is no XML at all.
GARBAGE_SETTINGS = b"\x00\xffsound=off; this is not a settings file \x89PNG\r\n"
NOT_SAVED = ("Your image was unable to be saved. Please check your device storage and try "
             "again.")


def names(line, path):
    """Whether LINE names the package file PATH, package paths in LINE made
    relative first ("UI/x.png" is not "put_down_fire/UI/x.png")."""
    return re.search(r"(^|[\s'(:])" + re.escape(path) + r"($|[\s':)])", line) is not None


def files_read(trace):
    """The package files the run read, as package paths."""
    package = trace.one("start")["package"]
    return {e["path"][len(package):] for e in trace.where("file")
            if e["path"].startswith(package)}


def check_damage_lines(damaged, read_intact):
    """The missing-file check of a damaged run: DAMAGED maps package paths to
    their damage; READ_INTACT is what the intact game reads. A damaged file
    that is still there shows in the run's own reads; a removed one cannot,
    so the intact game says whether it is read (a run that plays otherwise,
    a child caught later, may read one more: then it is said once, if at all)."""
    def check(trace):
        read = files_read(trace)
        package = trace.one("start")["package"]
        lines = [e["line"].replace(package, "") for e in trace.where("log")]
        stray = [line for line in lines if MISSING_FILE.search(line)
                 and not any(names(line, path) for path in damaged)]
        problems = [f"missing, though not damaged: {line}" for line in stray]
        for path, kind in damaged.items():
            said = [line for line in lines if names(line, path)]
            misses = [line for line in said if MISSING_FILE.search(line)]
            if len(said) != len(set(said)) or len(misses) > 1 or len(said) > 2:
                problems.append(f"{path} ({kind}) said more than once: {said}")
            elif kind == "removed":
                if path in read_intact and len(misses) != 1:
                    problems.append(f"{path} (removed) is read but not said missing: {said}")
            elif path not in read:
                if said:
                    problems.append(f"{path} ({kind}) is never read, yet: {said}")
            elif kind in damage.NEVER_LOADS and len(misses) != 1:
                problems.append(f"{path} ({kind}) is read but not said unloadable: {said}")
            elif said and not misses and kind != "wild":
                # A reason given without the failure, or the other way round.
                problems.append(f"{path} ({kind}) half said: {said}")
        if problems:
            raise CheckFailed(f"{trace.path}:\n  " + "\n  ".join(problems))
    return check


def check_played_to_the_end(runner, trace, where, saved=2):
    """The whole chain, the script to its end, and SAVED photos reported
    saved (the rest reported not saved)."""
    scenes = trace.scenes()
    expect(scenes == runner.chain.path("LoadingScene"), f"{where}: scenes {scenes}")
    end = trace.one("end")
    expect(end["reason"] == "script ended", f"{where}: the run ended so: {end}")
    notices = [e["content"] for e in trace.where("dialog", action="opened", code=104)]
    expect(notices == [doctor.SAVED] * saved + [NOT_SAVED] * (2 - saved),
           f"{where}: the photo notices {notices}")


def play_game(runner, name, pictures, text=None, size=SIZE, options=(), **play):
    try:
        return doctor.play_with_pictures(runner, size, pictures, script=f"{name}.txt", name=name,
                                         text=text or whole_game.script(size, runner.chain),
                                         options=["--seed", str(whole_game.SEED), *options],
                                         **play)
    except CheckFailed as failure:
        raise CheckFailed(f"{name}: {failure}")


@scenario
def damaged_package(runner):
    intact = play_game(runner, "intact", os.path.join(runner.out, "pictures_intact"))
    read = files_read(intact)
    expect(len(read) > 100, f"the intact game read only {sorted(read)}")
    added = with_unused_file(runner.package, os.path.join(runner.out, "package_with_one_more"))
    hit = set()  # (suffixes, kind) of the damage done to files the game reads
    for seed in SEEDS:
        name = f"seed_{seed}"
        copy = os.path.join(runner.out, f"package_{name}")
        damaged = damage.damage(runner.package, copy, seed, read)
        check_unchanged_by_one_more(damaged, damage.choose(damage.candidates(added), read, seed),
                                    seed)
        hit |= {(suffixes, kind) for path, kind in damaged.items() if path in read
                for suffixes in damage.KINDS if path.endswith(suffixes)}
        with open(os.path.join(runner.out, f"{name}_damage.txt"), "w", encoding="utf-8") as f:
            f.writelines(f"{kind} {path}\n" for path, kind in damaged.items())
        drawn = seed == DRAWN_SEED
        try:
            trace = play_game(runner, name, os.path.join(runner.out, f"pictures_{name}"),
                              size=DRAWN_SIZE if drawn else SIZE,
                              options=["--draw-every-frame"] if drawn else [], package=copy,
                              writable=os.path.join(runner.out, f"writable_{name}"),
                              misses=check_damage_lines(damaged, read))
            check_played_to_the_end(runner, trace, f"damage seed {seed}")
        except CheckFailed as failure:
            raise CheckFailed(f"{failure}\nseed {seed} damaged (the copy is {copy}):\n"
                              f"{damage.describe(damaged)}")
        # Kept only when it failed: a passing run's misses are its damage's,
        # and a left trace full of them would read as a game missing files.
        shutil.rmtree(copy)
        os.remove(trace.path)
    shutil.rmtree(added)
    unhit = sorted(f"{kind} {suffixes[0]}" for suffixes, kinds in damage.KINDS.items()
                   for kind in kinds if (suffixes, kind) not in hit)
    expect(not unhit, f"no seed does this damage to a file the game reads: {unhit}")
    # Every picture the game can do without, all gone at once: none of them
    # may block the way to the photos, at either size.
    copy = os.path.join(runner.out, "package_without_pictures")
    removed = damage.without_pictures(runner.package, copy)
    for size in SIZES:
        name = f"without_pictures_{size}"
        trace = play_game(runner, name, os.path.join(runner.out, f"pictures_{name}"),
                          text=whole_game.script(size, runner.chain), size=size, package=copy,
                          writable=os.path.join(runner.out, f"writable_{name}"),
                          # It plays otherwise (another child may be caught
                          # last), so what the intact game read is no guide to
                          # which are said missing; none may be said twice.
                          misses=check_damage_lines(removed, set()))
        check_played_to_the_end(runner, trace, f"without pictures at {size}")
        os.remove(trace.path)
    shutil.rmtree(copy)


def with_unused_file(package, copy):
    """A copy of PACKAGE holding one more picture, which nothing reads."""
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(package, copy)
    os.makedirs(os.path.dirname(os.path.join(copy, UNUSED)), exist_ok=True)
    shutil.copyfile(os.path.join(package, "UI", "buttons", "right.png"), os.path.join(copy, UNUSED))
    return copy


def check_unchanged_by_one_more(damaged, with_one_more, seed):
    """The damage of the package with one more file is the same, but for
    what befalls that file itself."""
    others = {path: kind for path, kind in with_one_more.items() if path != UNUSED}
    expect(others == damaged,
           f"seed {seed}: one more file in the package changed the damage:\n"
           f"{damage.describe(damaged)}\nbecame\n{damage.describe(others)}")


def without_rights():
    """What runs the game so that folder permissions bind it: nothing for a
    plain user; for root, a command that drops the rights to pass them."""
    if os.geteuid() != 0:
        return []
    if not shutil.which("setpriv"):
        raise CheckFailed("running as root, the read-only folders need setpriv (util-linux)")
    return ["setpriv", "--inh-caps=-all",
            "--bounding-set=-dac_override,-dac_read_search,-fowner", "--"]


def read_only_folder(path):
    os.makedirs(path, exist_ok=True)
    os.chmod(path, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP)


def writable_again(path):
    os.chmod(path, stat.S_IRWXU)


def with_sound_switched(text):
    """The game, with the sound switched off and on again at home first, so
    that the settings are written."""
    return text.replace("tap @playButton", "tap @soundOnButton\nwait 0.2\ntap @soundOffButton\n"
                        "wait 0.2\ntap @playButton", 1)


@scenario
def damaged_folders(runner):
    # Settings that are not a settings file: put aside, defaults used, and a
    # good file written when the switch changes.
    writable = os.path.join(runner.out, "writable_settings")
    os.makedirs(writable)
    settings = os.path.join(writable, "UserDefault.xml")
    with open(settings, "wb") as f:
        f.write(GARBAGE_SETTINGS)
    trace = play_game(runner, "settings", os.path.join(runner.out, "pictures_settings"),
                      text=with_sound_switched(whole_game.script(SIZE, runner.chain)),
                      writable=writable)
    check_played_to_the_end(runner, trace, "corrupt settings")
    aside = [e["line"] for e in trace.where("log") if "UserDefault.xml" in e["line"]]
    expect(len(aside) == 1 and "moved to" in aside[0] and "using defaults" in aside[0],
           f"corrupt settings: {aside}")
    with open(settings + ".corrupt-1", "rb") as f:
        expect(f.read() == GARBAGE_SETTINGS, "the corrupt settings were not kept aside whole")
    with open(settings, encoding="utf-8") as f:
        expect('<bool key="sound" value="true" />' in f.read(), "the switch was not saved")
    expect(trace.where("sound", kind="music", action="started"), "corrupt settings: no music")

    # A writable folder the game may not write: the settings and the photo's
    # own file are not saved, which the game survives; the album photos are.
    writable = os.path.join(runner.out, "writable_read_only")
    read_only_folder(writable)
    try:
        trace = play_game(runner, "read_only_writable",
                          os.path.join(runner.out, "pictures_read_only_writable"),
                          text=with_sound_switched(whole_game.script(SIZE, runner.chain)),
                          writable=writable,
                          wrapper=without_rights())
    finally:
        writable_again(writable)
    check_played_to_the_end(runner, trace, "read-only writable folder")
    expect(not os.listdir(writable), f"written into the read-only folder: {os.listdir(writable)}")
    refused = [e["line"] for e in trace.where("log")
               if e["line"].startswith("cannot write " + writable)]
    # Two switches and two photos' own files.
    expect(len(refused) == 4, f"read-only writable folder: {refused}")

    # A pictures folder the album cannot be made in, and an album folder that
    # cannot be written: no photo, and the player is told each time.
    for case, locked in (("pictures", ""), ("album", "Brasslo")):
        pictures = os.path.join(runner.out, f"pictures_{case}_read_only")
        os.makedirs(pictures)
        read_only_folder(os.path.join(pictures, locked))
        try:
            trace = play_game(runner, f"{case}_read_only", pictures, wrapper=without_rights())
        finally:
            writable_again(os.path.join(pictures, locked))
        check_played_to_the_end(runner, trace, f"read-only {case} folder", saved=0)
        left = [os.path.join(root, f) for root, _, files in os.walk(pictures) for f in files]
        expect(not left, f"read-only {case} folder: files written {left}")
        refreshed = trace.where("host", name="refreshDCIM")
        expect(len(refreshed) == 2, f"read-only {case} folder: refreshDCIM {refreshed}")


@scenario
def file_size_limit(runner):
    """A photo larger than the file-size limit (ulimit -f) lets it be: the
    write fails, the player is told, nothing of it is left, and the run plays
    on to its end with its trace whole."""
    pictures = os.path.join(runner.out, "pictures")
    # 64 KiB: the trace fits, a photo (over 100 KB) does not.
    limited = ["sh", "-c", 'ulimit -f 64 && exec "$@"', "sh"]
    trace = doctor.play_with_pictures(
        runner, SIZE, pictures, script="file_size_limit.txt", name="file_size_limit",
        text="wait 0.5\ntap @cameraButton\nwait 1\n",
        options=["--start-scene", "VictoryScene", "--game-data", "7,2,1"], wrapper=limited)
    notices = [e["content"] for e in trace.where("dialog", action="opened", code=104)]
    expect(notices == [NOT_SAVED], f"the photo notices {notices}")
    end = trace.one("end")
    expect(end["reason"] == "script ended", f"the run ended so: {end}")
    too_large = [e["line"] for e in trace.where("log") if "File too large" in e["line"]]
    expect(too_large, "no write said it was past the limit")
    left = [os.path.join(root, f) for root, _, files in os.walk(pictures) for f in files]
    expect(not left, f"left in the pictures folder: {left}")
