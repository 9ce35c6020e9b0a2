// The SDL mixer as both audio backends use it: opening it (optionally on a
// given SDL audio driver) and measuring decoded sounds.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine::sdlaudio {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;

// Starts SDL audio and opens the mixer at 44.1 kHz, 16-bit stereo. `driver`
// forces an SDL audio driver ("dummy" needs no sound card); null lets SDL
// choose. Returns false, with one log line, when it cannot.
bool openMixer(const char* driver);
void closeMixer();

// Decode the sound file at `path` (taken as given) only when it is a regular
// file within FileUtils' size limit; null otherwise (a refused file is logged).
Mix_Chunk* loadChunk(const std::string& path);
Mix_Music* loadMusic(const std::string& path);

// Length of a decoded chunk in seconds, in the mixer's output format.
double chunkSeconds(const Mix_Chunk& chunk);

}  // namespace engine::sdlaudio
