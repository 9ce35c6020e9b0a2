// The host's hold on the audio engine: it chooses the backend at start-up,
// updates it once a frame and shuts it down at exit.
//
// Offscreen runs time sounds in simulated time with the headless backend,
// which the SDL sound probe tells how long each file lasts. A window plays
// through the SDL device, unless there is nothing to hear: when no device
// opens, or SDL_AUDIODRIVER asks for the dummy one (whose thread every exit
// would wait for), it times sounds the same way, without a device.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> createHostAudioBackend(bool offscreen);

void startHostAudio(bool offscreen);
void updateHostAudio(float dt);
void stopHostAudio();

}  // namespace engine
