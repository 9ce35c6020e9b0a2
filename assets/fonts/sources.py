"""Where the package's font comes from. The game asks for one font file by a
fixed name; we ship a freely redistributable bold sans under that name, with
its licence beside it so the package always carries it."""

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
DEJAVU_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"

# package path -> source file (both from the fonts-dejavu-core Debian package)
FILES = {
    "fonts/SWZ721KR.TTF": DEJAVU,
    "fonts/LICENSE-font.txt": DEJAVU_LICENCE,
}
