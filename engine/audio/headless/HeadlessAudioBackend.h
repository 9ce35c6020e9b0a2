// Audio without a device: each file is measured once by the probe the host
// gives (is it a sound, how long does it last), and one-shot sounds end after
// that long in simulated time, as update(dt) moves it. Runs repeat exactly,
// whatever the machine. Without a probe every existing file is a sound of
// unknown length: effects end at the next update, music plays until stopped.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundProbe.h"

namespace engine {

class HeadlessAudioBackend : public AudioBackend {
  public:
    explicit HeadlessAudioBackend(std::unique_ptr<SoundProbe> probe = nullptr);
    ~HeadlessAudioBackend() override;

    const char* getName() const override { return "headless"; }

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

    void update(float dt) override;
    void shutdown() override;

    // Seconds a loaded sound lasts at pitch 1; negative when unknown.
    double getEffectLength(const std::string& path) const;
    double getMusicLength(const std::string& path) const;

  private:
    struct Voice {
        double remaining = 0.0;  // seconds of sound left; ignored for loops
        bool loop = false;
        bool paused = false;
    };

    // Negative: the file is there but its length is unknown.
    bool measure(const std::string& path, double& seconds);

    std::unique_ptr<SoundProbe> probe_;
    std::map<std::string, double> effectLengths_;
    std::map<std::string, double> musicLengths_;
    std::map<unsigned, Voice> voices_;
    std::string musicPath_;
    Voice music_;
    bool musicActive_ = false;
};

}  // namespace engine
