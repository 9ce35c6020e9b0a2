// The desktop's sound probe: a file's length without an audio device (an
// open device has a thread that the process must wait for at exit). WAV
// files are read by SDL, MP3 files by walking their frame headers as a
// gapless decoder counts them; Ogg and FLAC files are sounds of unknown
// length; anything else is no sound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/audio/SoundProbe.h"

namespace engine {

class SdlSoundProbe : public SoundProbe {
  public:
    std::optional<double> getLength(const std::string& path) override;
};

namespace sdlaudio {

// Seconds of MPEG audio (layers I to III, with or without ID3v2 tags) in
// `data`: the frames' samples less the encoder's delay and padding where a
// LAME or Info tag states them. Nullopt when the data holds no MPEG audio.
std::optional<double> mp3Seconds(const unsigned char* data, size_t size);

}  // namespace sdlaudio
}  // namespace engine
