// The host's hold on the audio engine: chosen at start-up ("sdl" in a
// window, "headless" in the runner), updated once a frame, shut down at exit,
// and watched for the trace.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct HostSound {
    std::string action;  // started, paused, resumed, stopped, ended
    std::string kind;    // music, effect, loop
    std::string path;
    unsigned id = 0;  // 0 for music
};

using HostSoundObserver = std::function<void(const HostSound&)>;

void startHostAudio(const std::string& backend);
// Null stops watching.
void setHostSoundObserver(HostSoundObserver observer);
void updateHostAudio(float dt);
void stopHostAudio();

}  // namespace engine
