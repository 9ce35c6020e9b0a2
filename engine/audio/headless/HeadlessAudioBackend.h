// Audio without a device: files are decoded once to learn that they exist and
// how long they last, and one-shot sounds end after that long in simulated
// time, as update(dt) moves it. Runs repeat exactly, whatever the machine.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class HeadlessAudioBackend : public AudioBackend {
  public:
    HeadlessAudioBackend();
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
    bool measure(const std::string& path, bool music, double& seconds);

    bool decoding_ = false;  // the mixer opened on the dummy driver
    std::map<std::string, double> effectLengths_;
    std::map<std::string, double> musicLengths_;
    std::map<unsigned, Voice> voices_;
    std::string musicPath_;
    Voice music_;
    bool musicActive_ = false;
};

}  // namespace engine
