// PNG and JPEG files for Image through SDL_image.
#pragma once

#include "engine/render/Image.h"

namespace engine::sdl {

class SdlImageCodec : public ImageCodec {
  public:
    bool decode(const std::string& path, Image& image) override;
    bool encode(const Image& image, const std::string& path, bool toRGB, int quality) override;
};

}  // namespace engine::sdl
