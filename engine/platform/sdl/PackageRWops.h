// An SDL stream over a file of the package, for SDL's decoders that read as
// they go (the mixer's music, SDL_ttf's fonts) or want a stream to start
// from (the mixer's effects, the sound probe).
#pragma once

#include <SDL.h>

#include <string>

namespace engine::sdl {

// The file at `fullPath` (as the look-up gives it), opened through the
// package that holds it, within FileUtils' size limit; null otherwise (a
// refused file is logged once, a missing one is the look-up's to say).
// Closing the stream closes the file.
SDL_RWops* openPackageFile(const std::string& fullPath);

}  // namespace engine::sdl
