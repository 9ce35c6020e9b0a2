#!/usr/bin/env python3
"""Builds the game's asset package from its editable sources: the picture
modules under art/ (and hand-made overrides under art/files/), the sound
recipes, the particle effects and the font. Only outputs whose source changed
are rebuilt; a manifest in the package remembers what each file was made from.

    python3 tools/build_package.py --out build/package [--jobs N]
"""

import argparse
import concurrent.futures as futures
import os
import sys
import time

# The sources are edited by hand; keep the tree free of bytecode caches.
sys.dont_write_bytecode = True
TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.dirname(TOOLS_DIR)
sys.path.insert(0, TOOLS_DIR)
SYSTEM_PYTHON = "/usr/bin/python3"


def _ensure_libraries():
    """Pillow and numpy come from the system's packages; a python3 found first
    on PATH (a version manager's, say) may lack them, so hand over to the
    system interpreter rather than fail half-way through a build."""
    import importlib.util
    missing = next((m for m in ("numpy", "PIL") if importlib.util.find_spec(m) is None), None)
    if missing is None:
        return
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and os.access(SYSTEM_PYTHON, os.X_OK):
        print(f"build_package: {sys.executable} lacks {missing}; using {SYSTEM_PYTHON}",
              flush=True)
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    sys.exit(f"build_package: error: python module {missing} is missing "
             "(install python3-numpy and python3-pil)")


if __name__ == "__main__":
    _ensure_libraries()

import jobs as J  # noqa: E402  (needs TOOLS_DIR on the path)
import manifest as M  # noqa: E402
import sources as S  # noqa: E402

PARTS = ("pictures", "sounds", "particles", "font", "sheet")


def log(msg):
    print(f"build_package: {msg}", flush=True)


def parse_args(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="package folder to write")
    ap.add_argument("--assets", default=DEFAULT_ASSETS, help="asset source folder")
    ap.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2)
    ap.add_argument("--parts", default=",".join(PARTS),
                    help="comma-separated subset of: " + ", ".join(PARTS))
    ap.add_argument("--sheet", default=None,
                    help="contact sheet base path (default: <out>/../contact_sheet.png)")
    args = ap.parse_args(argv)
    args.parts = {p.strip() for p in args.parts.split(",") if p.strip()}
    unknown = args.parts - set(PARTS)
    if unknown:
        ap.error("unknown part(s): " + ", ".join(sorted(unknown)))
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    started = time.monotonic()
    assets = os.path.abspath(args.assets)
    out = os.path.abspath(args.out)
    errors = []

    collected = S.collect(assets, args.parts)
    errors.extend(collected.errors)
    wanted = collected.outputs  # path -> J.Job

    try:
        previous = M.load(out)
    except M.ManifestError as e:
        log(f"error: {e}")
        return 1

    todo = [job for path, job in sorted(wanted.items())
            if previous.get(path, (None,))[0] != job.key
            or not os.path.isfile(os.path.join(out, path))]
    # Long jobs first so the pool never waits on one straggler at the end.
    todo.sort(key=lambda j: -j.weight)

    rebuilding = {job.path for job in todo}
    done = {p: previous[p] for p in wanted if p in previous and p not in rebuilding}
    if todo:
        log(f"building {len(todo)} of {len(wanted)} files with {args.jobs} workers")
        with futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            pending = {pool.submit(J.run, job, out): job for job in todo}
            for fut in futures.as_completed(pending):
                job = pending[fut]
                try:
                    problem = fut.result()
                except Exception as e:  # a worker crash must still name its file
                    problem = f"{type(e).__name__}: {e}"
                if problem:
                    errors.append(f"{job.path} (from {job.origin}): {problem}")
                else:
                    done[job.path] = (job.key, job.part)

    for old in sorted(set(previous) - set(wanted)):
        part = previous[old][1]
        if part in args.parts and part not in collected.failed_parts:
            M.remove_output(out, old)
            log(f"removed stale {old}")
        else:
            # Not built this time, or its source failed to say what it makes.
            done[old] = previous[old]
    M.save(out, done)

    if "sheet" in args.parts and "pictures" in args.parts:
        import contact_sheet
        base = args.sheet or os.path.join(os.path.dirname(out), "contact_sheet.png")
        pictures = sorted(p for p, j in wanted.items() if j.kind in J.PICTURE_KINDS and p in done)
        try:
            pages = contact_sheet.update(out, pictures, {p: done[p][0] for p in pictures}, base)
            if pages:
                log("contact sheet: " + ", ".join(os.path.basename(p) for p in pages))
        except Exception as e:
            errors.append(f"contact sheet: {type(e).__name__}: {e}")

    for e in errors:
        log(f"error: {e}")
    log(f"{'FAILED' if errors else 'done'} in {time.monotonic() - started:.1f} s"
        f" ({len(wanted)} files, {len(todo)} rebuilt, {len(errors)} errors)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
