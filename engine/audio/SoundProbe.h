// Tells how long a sound file lasts without playing it. The headless backend
// times sounds by it; the host gives it one (the desktop's reads the files,
// engine/audio/sdl/SdlSoundProbe.h), tests may give a fake.
#pragma once

#include <optional>
#include <string>

namespace engine {

class SoundProbe {
  public:
    virtual ~SoundProbe() = default;

    // Seconds the sound at `path` lasts at normal speed. Nullopt when there
    // is no sound there (missing, unreadable, not a sound); negative when it
    // is a sound whose length the probe cannot tell.
    virtual std::optional<double> getLength(const std::string& path) = 0;
};

}  // namespace engine
