#include "engine/platform/sdl/HostAudio.h"

namespace engine {

// No audio engine is linked yet: the host runs silent.
void startHostAudio(const std::string&) {}
void setHostSoundObserver(HostSoundObserver) {}
void updateHostAudio(float) {}
void stopHostAudio() {}

}  // namespace engine
