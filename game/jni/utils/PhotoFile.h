// The player's photo on disk: the one file the game writes for the player to
// keep. It is written under a hidden temporary name of its own beside its
// place, flushed to the disk, read back and checked, and only then given its
// name, without ever replacing a file; so a photo reported saved is there,
// whole and decodable, and no earlier photo or other file is overwritten.
//
// Naming uses what the C library offers, never a raw system call (an app's
// system-call filter kills the process for one its C library does not make):
// a rename that refuses to replace (renameat2 with RENAME_NOREPLACE), else a
// hard link and the temporary's unlink, else, on a file system with neither
// (the FAT of a memory card), a new file taken under the name with
// O_CREAT|O_EXCL and the photo copied into it.
#pragma once

#include <chrono>
#include <string>

namespace engine {
class Image;
}

namespace photofile {

// The C library's calls a publish names the photo with, each answering as
// the C function does (0, or -1 with errno set). The system's by default; a
// test passes ones that fail as a file system without them does.
struct NamingCalls {
    // renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); null where
    // the C library has no renameat2 (Android's before API level 30).
    int (*renameWithoutReplacing)(const char* from, const char* to) = nullptr;
    int (*link)(const char* from, const char* to) = nullptr;

    static NamingCalls ofTheSystem();
};

// The path the photo was saved at: `path`, or, when a file already has that
// name, `path` with "-2", "-3", ... before its extension. Empty, with `error`
// saying why, when nothing was saved; no temporary file is left behind.
std::string write(const engine::Image& image, const std::string& path, std::string& error,
                  const NamingCalls& calls = NamingCalls::ofTheSystem());

// Whether the file is a whole PNG or JPEG picture, of the given size when one
// is given: its header and its structure to the last byte, without decoding
// its pixels (isImageFileComplete).
bool isWholePicture(const std::string& path, int width = 0, int height = 0);
// Whether the file holds the photo: the bytes the image's encoding gave, or
// where the codec encodes only to files, a whole picture of its size.
bool isPhotoOf(const std::string& path, const engine::Image& image);

// A new, empty temporary file for a photo to be saved at `target`: beside
// it, hidden, with a unique name (as mkstemp makes them) that keeps the
// target's extension, which picks the file format. Empty, with `error`
// saying why, when none can be made.
std::string createTemporary(const std::string& target, std::string& error);
// Whether `name` (a file name, no folder) is one of those temporaries, its
// whole pattern (the prefix, mkstemp's six letters and digits, a picture's
// extension), or a file the atomic write of one made beside it.
bool isTemporaryName(const std::string& name);

// Gives the whole file `temporary` the name `target`, or the first of
// target-2, target-3, ... that is free, never replacing what has the name
// (the check and the naming are one step). The name given; empty, with
// `error` saying why, when there is none (the temporary stays).
std::string publish(const std::string& temporary, const std::string& target, std::string& error,
                    const NamingCalls& calls = NamingCalls::ofTheSystem());

// How long a temporary must have been left alone before it counts as one a
// killed process left behind, not one another run is writing.
constexpr std::chrono::seconds kStaleAfter{10 * 60};

// Removes the stale temporaries of photos in `folder` (an album), judged as
// engine::FileUtils::removeStaleFiles judges them; nothing in a folder
// reached through a link.
int removeStaleTemporaries(const std::string& folder);

}  // namespace photofile
