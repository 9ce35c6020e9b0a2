/*
 * Keeps the record of the music track and the running effects, and leaves the sound itself to one
 * backend. A play call resolves the path, loads it and starts it in the backend, and only then
 * records and reports it. Pausing, resuming and stopping check the record first, so the backend is
 * not asked twice for the same change. Sounds that end by themselves come back through the
 * listener call-backs and leave the record without a stop call. Report sinks may call into the
 * engine again, so loops that report walk over copied ids and look each one up afresh.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"

namespace engine {

namespace {
// Returned by reference, so that getInstance and destroyInstance change the same pointer.
AudioEngine*& instanceSlot() {
    static AudioEngine* instance = nullptr;
    return instance;
}

AudioKind effectKind(bool loop) {
    return loop ? AudioKind::Loop : AudioKind::Effect;
}
}  // namespace

const char* toString(AudioState state) {
    switch (state) {
        case AudioState::Stopped:
            return "stopped";
        case AudioState::Playing:
            return "playing";
        case AudioState::Paused:
            return "paused";
    }
    return "?";
}

const char* toString(AudioKind kind) {
    switch (kind) {
        case AudioKind::Music:
            return "music";
        case AudioKind::Effect:
            return "effect";
        case AudioKind::Loop:
            return "loop";
    }
    return "?";
}

const char* toString(AudioEventType type) {
    switch (type) {
        case AudioEventType::Started:
            return "started";
        case AudioEventType::Paused:
            return "paused";
        case AudioEventType::Resumed:
            return "resumed";
        case AudioEventType::Stopped:
            return "stopped";
        case AudioEventType::Ended:
            return "ended";
    }
    return "?";
}

AudioEngine* AudioEngine::getInstance() {
    AudioEngine*& instance = instanceSlot();
    if (!instance)
        instance = new AudioEngine();
    return instance;
}

void AudioEngine::destroyInstance() {
    AudioEngine*& instance = instanceSlot();
    // The pointer is cleared only after the destructor has run, so a report sink calling
    // getInstance meanwhile gets this engine and does not create a second one.
    delete instance;
    instance = nullptr;
}

AudioEngine::~AudioEngine() {
    end();
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is stopped and shut down before the new one takes its place. With a null
    // argument there is no backend until backend() needs one.
    end();
    // Another backend may well play what this one could not.
    failedPaths_.clear();
    failedLoads_[0].clear();
    failedLoads_[1].clear();
    backend_ = std::move(backend);
    if (backend_)
        backend_->setListener(this);
}

const char* AudioEngine::getBackendName() const {
    return backend_ ? backend_->getName() : "none";
}

// Creates a backend on first need. Calls with nothing to do when there is none, such as update and
// end, test backend_ directly and so do not create one.
AudioBackend& AudioEngine::backend() {
    if (!backend_) {
        // Nobody chose: the deviceless backend is the one that cannot fail.
        backend_ = std::make_unique<HeadlessAudioBackend>();
        backend_->setListener(this);
    }
    return *backend_;
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

std::string AudioEngine::resolve(const std::string& path) const {
    return resolver_ ? resolver_(path) : path;
}

bool AudioEngine::load(const std::string& fullPath, bool music) {
    // A broken sound played on every touch must not be read and decoded
    // again each time.
    std::set<std::string>& failed = failedLoads_[music ? 1 : 0];
    if (failed.count(fullPath))
        return false;
    if (music ? backend().loadMusic(fullPath) : backend().loadEffect(fullPath))
        return true;
    failed.insert(fullPath);
    reportLoadFailure(fullPath);
    return false;
}

void AudioEngine::reportLoadFailure(const std::string& fullPath) {
    // insert tells whether the path is new, so a path is logged once for loads and failed music
    // starts together, until useBackend clears the set.
    if (failedPaths_.insert(fullPath).second)
        log("cannot load sound: %s", fullPath.c_str());
}

void AudioEngine::notify(AudioEventType type, AudioKind kind, const std::string& path,
                         unsigned id) {
    report("sound",
           {{"action", toString(type)}, {"kind", toString(kind)}, {"path", path}, {"id", id}});
}

unsigned AudioEngine::takeNextId() {
    // Skips 0, which playEffect returns for failure, and ids still in use after the counter has
    // wrapped round. With nextId_ at 0 and effect 1 running, the result is 2.
    while (nextId_ == 0 || effects_.count(nextId_))
        ++nextId_;
    return nextId_++;
}

// ---- background music ----

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    load(resolve(path), true);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The game asked for this track: whatever ran before stops even if the
    // new one cannot be played.
    stopMusicInternal(false, AudioEventType::Stopped);
    std::string fullPath = resolve(path);
    if (!load(fullPath, true))
        return;
    if (!backend().playMusic(fullPath, loop)) {
        // The file loaded but did not start. It is not added to failedLoads_, so the next call
        // tries again.
        reportLoadFailure(fullPath);
        return;
    }
    music_ = MusicStatus{path, loop, AudioState::Playing};
    musicFullPath_ = fullPath;
    notify(AudioEventType::Started, AudioKind::Music, path, 0);
}

// The type says who ended the music. For Stopped the backend is told to stop; for Ended it has
// finished already, and only the record and the report follow.
void AudioEngine::stopMusicInternal(bool releaseData, AudioEventType type) {
    if (music_.state == AudioState::Stopped) {
        // With no music running, a wish to release the data still reaches an existing backend, but
        // nothing is reported.
        if (releaseData && backend_)
            backend_->stopMusic(true);
        return;
    }
    // Set before the report, so a sink that stops the music again finds it stopped and causes no
    // second event.
    music_.state = AudioState::Stopped;
    if (type == AudioEventType::Stopped)
        backend().stopMusic(releaseData);
    notify(type, AudioKind::Music, music_.path, 0);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    stopMusicInternal(releaseData, AudioEventType::Stopped);
}

void AudioEngine::pauseBackgroundMusic() {
    if (music_.state != AudioState::Playing)
        return;
    backend().pauseMusic();
    music_.state = AudioState::Paused;
    notify(AudioEventType::Paused, AudioKind::Music, music_.path, 0);
}

void AudioEngine::resumeBackgroundMusic() {
    if (music_.state != AudioState::Paused)
        return;
    backend().resumeMusic();
    music_.state = AudioState::Playing;
    notify(AudioEventType::Resumed, AudioKind::Music, music_.path, 0);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // Paused music counts as playing here.
    return music_.state != AudioState::Stopped;
}

void AudioEngine::onMusicEnded() {
    if (music_.state == AudioState::Stopped)
        return;
    stopMusicInternal(false, AudioEventType::Ended);
}

// ---- effects ----

void AudioEngine::preloadEffect(const std::string& path) {
    load(resolve(path), false);
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::string fullPath = resolve(path);
    // Freeing the data silences whatever plays from it; the record says so.
    std::vector<unsigned> users;
    // The ids are collected first because stopEffect erases from effects_, which would break this
    // loop. Comparing full paths also catches effects started under another name for the same
    // file.
    for (auto& [id, effect] : effects_) {
        if (effect.fullPath == fullPath)
            users.push_back(id);
    }
    for (unsigned id : users)
        stopEffect(id);
    if (backend_)
        backend_->unloadEffect(fullPath);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    std::string fullPath = resolve(path);
    if (!load(fullPath, false))
        return 0;
    unsigned id = takeNextId();
    if (!backend().playEffect(id, fullPath, EffectParams{loop, pitch, pan, gain}))
        return 0;  // the backend has said why
    // Recorded after the backend has accepted the sound and before the report, so a sink can
    // already find the effect by its id. A refused start leaves no record, though its id is used
    // up.
    effects_[id] = Effect{EffectStatus{id, path, loop, AudioState::Playing}, fullPath, false};
    notify(AudioEventType::Started, effectKind(loop), path, id);
    return id;
}

// Changes the record and reports it; callers have told the backend beforehand.
void AudioEngine::setEffectState(unsigned id, AudioState state, AudioEventType type) {
    auto it = effects_.find(id);
    if (it == effects_.end())
        return;
    it->second.status.state = state;
    // A copy, because a sink may remove the effect while the report still uses the path.
    std::string path = it->second.status.path;
    notify(type, effectKind(it->second.status.loop), path, id);
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end())
        return;
    // Paused on its own while everything was paused: it must stay paused when
    // everything resumes.
    it->second.pausedByAll = false;
    if (it->second.status.state != AudioState::Playing)
        return;
    backend().pauseEffect(id);
    setEffectState(id, AudioState::Paused, AudioEventType::Paused);
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end() || it->second.status.state != AudioState::Paused)
        return;
    backend().resumeEffect(id);
    // Cleared before setEffectState, since a sink called from there may erase the effect and leave
    // the iterator invalid.
    it->second.pausedByAll = false;
    setEffectState(id, AudioState::Playing, AudioEventType::Resumed);
}

void AudioEngine::removeEffect(unsigned id, AudioEventType type) {
    auto it = effects_.find(id);
    if (it == effects_.end())
        return;
    // Copied before the erase destroys it. As the record goes first, a sink no longer finds the
    // effect when it hears of the end.
    EffectStatus status = it->second.status;
    effects_.erase(it);
    notify(type, effectKind(status.loop), status.path, id);
}

void AudioEngine::stopEffect(unsigned id) {
    if (!effects_.count(id))
        return;
    backend().stopEffect(id);
    removeEffect(id, AudioEventType::Stopped);
}

void AudioEngine::onEffectEnded(unsigned id) {
    // The backend is done with this sound, so it gets no stop call. An id no longer in the record
    // is ignored.
    removeEffect(id, AudioEventType::Ended);
}

void AudioEngine::pauseAllEffects() {
    // Report sinks may change the record while we walk it: walk a copy of the ids.
    std::vector<unsigned> ids;
    for (auto& [id, effect] : effects_) {
        if (effect.status.state == AudioState::Playing)
            ids.push_back(id);
    }
    for (unsigned id : ids) {
        // A sink called for an earlier id may have stopped or paused this one, so it is checked
        // again.
        auto it = effects_.find(id);
        if (it == effects_.end() || it->second.status.state != AudioState::Playing)
            continue;
        backend().pauseEffect(id);
        // Marks what resumeAllEffects may wake. If effect 1 plays and effect 2 was paused on its
        // own, only 1 is marked, and 2 stays paused afterwards.
        it->second.pausedByAll = true;
        setEffectState(id, AudioState::Paused, AudioEventType::Paused);
    }
}

void AudioEngine::resumeAllEffects() {
    std::vector<unsigned> ids;
    for (auto& [id, effect] : effects_) {
        if (effect.pausedByAll)
            ids.push_back(id);
    }
    for (unsigned id : ids) {
        auto it = effects_.find(id);
        if (it == effects_.end() || !it->second.pausedByAll)
            continue;
        resumeEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    std::vector<unsigned> ids;
    for (auto& [id, effect] : effects_)
        ids.push_back(id);
    // stopEffect ignores ids that a sink has removed in the meantime.
    for (unsigned id : ids)
        stopEffect(id);
}

void AudioEngine::update(float dt) {
    if (backend_)
        backend_->update(dt);
}

void AudioEngine::end() {
    if (!backend_)
        return;
    // Sounds are stopped while the backend still exists, so that each one gets its report.
    // Shutdown comes next, and the object is freed last. A second call returns at once because
    // backend_ is then null.
    stopAllEffects();
    stopMusicInternal(true, AudioEventType::Stopped);
    // Whatever a report sink started while we stopped goes down with the device.
    effects_.clear();
    music_.state = AudioState::Stopped;
    backend_->shutdown();
    backend_.reset();
}

// The list holds copies, so later changes to the record do not show in it.
std::vector<EffectStatus> AudioEngine::getEffects() const {
    std::vector<EffectStatus> list;
    list.reserve(effects_.size());
    for (auto& [id, effect] : effects_)
        list.push_back(effect.status);
    return list;
}

std::optional<EffectStatus> AudioEngine::findEffect(unsigned id) const {
    auto it = effects_.find(id);
    if (it == effects_.end())
        return std::nullopt;
    return it->second.status;
}

}  // namespace engine
