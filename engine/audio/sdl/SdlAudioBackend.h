// Audio on the real device through the SDL mixer: music as one streamed
// track, effects as decoded chunks on mixer channels.
//
// The mixer reports finished channels and music from its own thread; those
// reports are queued and handed on in update(), on the main thread. When no
// device can be opened nothing loads; the host then chooses another backend.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/Mixer.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    const char* getName() const override { return "sdl"; }
    // False when no device could be opened (the mixer has said why).
    bool hasDevice() const { return open_; }

    bool loadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(unsigned id, const std::string& path, const EffectParams& params) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;

    // Ends come from the mixer, not from the time passed.
    void update(float dt) override;
    void shutdown() override;

  private:
    struct Pitched {
        std::vector<int16_t> samples;  // the chunk below plays from these
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const std::string& path, float pitch);
    // The id playing on `channel`, 0 if none.
    unsigned voiceOn(int channel) const;

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, Pitched> pitched_;
    std::map<std::string, Mix_Music*> tracks_;
    std::string musicPath_;
    bool musicActive_ = false;
    std::map<unsigned, int> voices_;  // effect id -> mixer channel
    std::vector<unsigned> lateEnds_;  // voices whose channel was reused
};

}  // namespace engine
