// What a sound device has to do for the audio engine. The engine keeps the
// record of what plays and hands out the ids; a backend only makes (or
// simulates) the sound and reports the sounds that ended by themselves.
//
// The engine calls pause, resume and stop only for ids and music it knows to
// be in the matching state, so backends need not guard against misuse.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;  // playback speed factor, 1 = as recorded
    float pan = 0.0f;    // -1 left .. 0 centre .. 1 right
    float gain = 1.0f;   // 0 silent .. 1 full
};

class AudioBackend {
  public:
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void onEffectEnded(unsigned id) = 0;
        virtual void onMusicEnded() = 0;
    };

    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;
    void setListener(Listener* listener) { listener_ = listener; }

    // Paths are full paths. Loads return false when the file is missing or
    // cannot be decoded; they do not log (the engine does, once per path).
    virtual bool loadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic(bool releaseData) = 0;

    virtual bool loadEffect(const std::string& path) = 0;
    // Effects playing from `path` have been stopped by the engine before.
    virtual void unloadEffect(const std::string& path) = 0;
    virtual bool playEffect(unsigned id, const std::string& path, const EffectParams& params) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;

    // Called once a frame on the main thread; natural ends are reported from here.
    virtual void update(float dt) = 0;
    // Stops everything and frees the device; the backend is not used afterwards.
    virtual void shutdown() = 0;

  protected:
    // Tells the listener, if any, of effects and music that ended by
    // themselves; called from update() once the backend's own records are
    // settled.
    void reportEnded(const std::vector<unsigned>& effects, bool music) {
        if (!listener_)
            return;
        for (unsigned id : effects)
            listener_->onEffectEnded(id);
        if (music)
            listener_->onMusicEnded();
    }

    Listener* listener_ = nullptr;
};

}  // namespace engine
