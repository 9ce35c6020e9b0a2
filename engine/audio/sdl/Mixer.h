// The SDL mixer as the device backend opens and closes it.
#pragma once

#include <SDL_mixer.h>

namespace engine::sdlaudio {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;

// Starts SDL audio on the driver SDL chooses (SDL_AUDIODRIVER decides) and
// opens the mixer at 44.1 kHz, 16-bit stereo. Returns false, with one log
// line, when it cannot.
bool openMixer();
void closeMixer();

}  // namespace engine::sdlaudio
