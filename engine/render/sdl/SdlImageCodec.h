// PNG and JPEG files for Image through SDL_image.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

namespace engine::sdl {

// Decodes the picture file at `fullPath` (taken as given) when it is a PNG or
// JPEG whose header claims no more pixels than the engine accepts; the file
// is read through the package within FileUtils' size limit. Null,
// with one log line, otherwise. The caller frees the surface.
SDL_Surface* loadSurface(const std::string& fullPath);
// The same without a log line, on any thread: the reason goes to `error`.
// `reported`: the read is a "file" event (only on the frame loop's thread).
SDL_Surface* decodeSurface(const std::string& fullPath, bool reported, std::string& error);
// The picture's format and size from its header alone, under the same
// checks; the pixels are not decoded. Nullopt with the reason in `error`.
std::optional<ImageHeader> measureSurface(const std::string& fullPath, std::string& error);

// Writes the surface as a PNG or JPEG file, by the extension of `path`. The
// file is made beside the target and renamed over it, so a link at `path`
// is replaced, never written through. False, with one log line, otherwise.
bool saveSurface(SDL_Surface* surface, const std::string& path, int jpegQuality = 90);

class SdlImageCodec : public ImageCodec {
  public:
    bool decode(const std::string& path, Image& image) override;
    bool encode(const Image& image, const std::string& path, bool toRGB, int quality) override;
    bool encodeToMemory(const Image& image, const std::string& path, bool toRGB, int quality,
                        std::vector<uint8_t>& out) override;
};

}  // namespace engine::sdl
