// The host's hold on the audio engine: chosen at start-up ("sdl" in a
// window, "headless" in the runner), updated once a frame, shut down at exit.
#pragma once

#include <string>

namespace engine {

void startHostAudio(const std::string& backend);
void updateHostAudio(float dt);
void stopHostAudio();

}  // namespace engine
