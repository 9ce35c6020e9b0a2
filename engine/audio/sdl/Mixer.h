// The SDL mixer as the device backend opens and closes it, and the sound
// files it and the sound probe read.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine::sdlaudio {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;

// Starts SDL audio on the driver SDL chooses (SDL_AUDIODRIVER decides) and
// opens the mixer at 44.1 kHz, 16-bit stereo. Returns false, with one log
// line, when it cannot.
bool openMixer();
void closeMixer();

// The sound file at `path` (a full path, as the look-up gives it) as an SDL
// stream over the package's file, within FileUtils' size limit; null
// otherwise (a refused file is logged once). Decoders read it for as long as
// they play.
SDL_RWops* openSoundFile(const std::string& path);
// Decoded from such a file; null when it cannot be.
Mix_Chunk* loadChunk(const std::string& path);
Mix_Music* loadMusic(const std::string& path);

}  // namespace engine::sdlaudio
