#!/usr/bin/env python3
"""Packs the built package folder into a .zip laid out as an APK holds its
assets: the same files under the same names, pictures and sounds stored as
they are (their formats are compressed already, and a stored entry reads
without inflating), everything else deflated. Dot files (the build's
manifest) are the build's, not the game's, and stay out. The archive is the
same for the same folder: entries in name order, one fixed time stamp.

    python3 tools/zip_package.py --package build/package --out build/package.zip
"""

import argparse
import os
import sys
import tempfile
import zipfile

# What an APK's packer leaves uncompressed by default, of the kinds the game has.
STORED = (".png", ".jpg", ".jpeg", ".mp3", ".ogg", ".wav")
STAMP = (1980, 1, 1, 0, 0, 0)


def files(package):
    """The package's files as archive names, in order."""
    found = []
    for folder, dirs, names in os.walk(package):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in names:
            if not name.startswith("."):
                path = os.path.join(folder, name)
                found.append(os.path.relpath(path, package).replace(os.sep, "/"))
    return sorted(found)


def pack(package, out):
    folder = os.path.dirname(os.path.abspath(out))
    handle, temp = tempfile.mkstemp(prefix=".package-", suffix=".zip", dir=folder)
    os.close(handle)
    try:
        with zipfile.ZipFile(temp, "w") as archive:
            for name in files(package):
                entry = zipfile.ZipInfo(name, STAMP)
                entry.external_attr = 0o100644 << 16
                entry.compress_type = (zipfile.ZIP_STORED if name.lower().endswith(STORED)
                                       else zipfile.ZIP_DEFLATED)
                with open(os.path.join(package, name), "rb") as f:
                    archive.writestr(entry, f.read())
        os.chmod(temp, 0o644)
        os.replace(temp, out)
    except BaseException:
        os.unlink(temp)
        raise


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--package", required=True, help="the package folder")
    ap.add_argument("--out", required=True, help="the archive to write")
    args = ap.parse_args(argv)
    if not os.path.isdir(args.package):
        sys.exit(f"zip_package: error: no package folder at {args.package}")
    pack(args.package, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
