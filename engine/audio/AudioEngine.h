// Background music and sound effects for the game, over a backend the host
// chooses at start-up (the SDL device in a window, the headless backend in
// simulated-time runs; engine/host/sdl/HostAudio.h).
//
// The engine keeps its own record of what is playing, the same whatever the
// backend, so tests and the runner's trace see one truth. Every start, pause,
// resume, stop and natural end is also reported (engine/base/Report.h) as
// "sound" with `action` (started, paused, resumed, stopped, ended), `kind`
// (music, effect, loop), `path` as the game named it and `id` (0 for music).
//
// The frame loop must call update(dt) once a frame: natural ends are noticed
// there, on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioState { Stopped, Playing, Paused };
// A looping effect is reported as its own kind: the trace tells loops apart.
enum class AudioKind { Music, Effect, Loop };
enum class AudioEventType { Started, Paused, Resumed, Stopped, Ended };

const char* toString(AudioState state);
const char* toString(AudioKind kind);
const char* toString(AudioEventType type);

struct MusicStatus {
    std::string path;  // last track started; kept after it stops
    bool loop = false;
    AudioState state = AudioState::Stopped;
};

struct EffectStatus {
    unsigned id = 0;
    std::string path;
    bool loop = false;
    AudioState state = AudioState::Playing;
};

using PathResolver = std::function<std::string(const std::string&)>;

class AudioEngine : private AudioBackend::Listener {
  public:
    static AudioEngine* getInstance();
    // Shuts the audio down and forgets the instance (tests, process exit).
    static void destroyInstance();

    // Replaces the backend; whatever played on the old one is stopped first.
    // Device backends share the one mixer of the process, so one made while
    // another is alive joins that one's device: end() the old one first.
    // Until a backend is given the headless one without a probe stands in,
    // so the record works (tests, tools) though no length is known.
    void useBackend(std::unique_ptr<AudioBackend> backend);
    const char* getBackendName() const;

    // Turns the game's relative names into file paths; null means "as is".
    void setPathResolver(PathResolver resolver);

    void preloadBackgroundMusic(const std::string& path);
    // Replaces the running track, if any.
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic(bool releaseData);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while a track is started and not stopped, paused or not: a game
    // paused behind a dialog must not restart its track on asking this.
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Returns the effect's id, or 0 when nothing could be played.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    // resumeAllEffects resumes what pauseAllEffects paused; an effect paused
    // on its own before stays paused until resumed on its own.
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void update(float dt);
    // Stops everything and releases the backend. A later call starts over on
    // the stand-in backend.
    void end();

    const MusicStatus& getMusicStatus() const { return music_; }
    // In id order.
    std::vector<EffectStatus> getEffects() const;
    std::optional<EffectStatus> findEffect(unsigned id) const;

  private:
    struct Effect {
        EffectStatus status;
        std::string fullPath;
        bool pausedByAll = false;
    };

    AudioEngine() = default;
    ~AudioEngine() override;

    AudioBackend& backend();
    std::string resolve(const std::string& path) const;
    // False for a file that failed before as the same kind (music or effect:
    // a backend may read one and not the other): it is not tried again until
    // another backend is chosen.
    bool load(const std::string& fullPath, bool music);
    // Logs the first failure of each path only.
    void reportLoadFailure(const std::string& fullPath);
    // `path` is the name the game gave, before resolution.
    void notify(AudioEventType type, AudioKind kind, const std::string& path, unsigned id);
    unsigned takeNextId();
    void stopMusicInternal(bool releaseData, AudioEventType type);
    void setEffectState(unsigned id, AudioState state, AudioEventType type);
    void removeEffect(unsigned id, AudioEventType type);

    void onEffectEnded(unsigned id) override;
    void onMusicEnded() override;

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolver_;
    MusicStatus music_;
    std::string musicFullPath_;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> failedPaths_;     // logged
    std::set<std::string> failedLoads_[2];  // as effects, as music
    unsigned nextId_ = 1;
};

}  // namespace engine
