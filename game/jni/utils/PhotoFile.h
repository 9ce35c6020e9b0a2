// The player's photo on disk: the one file the game writes for the player to
// keep. It is written under a hidden temporary name beside its place, flushed
// to the disk, read back and checked, and only then given its name; so a
// photo reported saved is there, whole and decodable, and an earlier photo
// is never replaced by a later one of the same name.
#pragma once

#include <string>

namespace engine {
class Image;
}

namespace photofile {

// The path the photo was saved at: `path`, or, when a file already has that
// name, `path` with "-2", "-3", ... before its extension. Empty, with `error`
// saying why, when nothing was saved; no temporary file is left behind.
std::string write(const engine::Image& image, const std::string& path, std::string& error);

// Whether the file is a whole PNG or JPEG picture, of the given size when one
// is given: its header and its structure to the last byte, without decoding
// its pixels (isImageFileComplete).
bool isWholePicture(const std::string& path, int width = 0, int height = 0);
// Whether the file holds the photo: the bytes the image's encoding gave, or
// where the codec encodes only to files, a whole picture of its size.
bool isPhotoOf(const std::string& path, const engine::Image& image);

}  // namespace photofile
