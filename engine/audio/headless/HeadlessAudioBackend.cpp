/*
 * Simulates playback as countdowns. A load measures the file and caches its length per path,
 * separately for music and effects; a play loads on demand, then copies that length into a voice.
 * Pause flags and stops only edit these records, and update() subtracts the frame time from the
 * running one-shot voices, drops the finished ones and reports them to the listener. A negative
 * length means the sound exists but its duration is unknown, and this sign is carried through the
 * caches.
 */
#include "engine/audio/headless/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Sounds end when less than this is left, so float frame steps that add up
// to a sound's length end it in that frame.
constexpr double kEndSlack = 1e-6;

// Zero, negative and non-finite pitches count as normal speed, so the division in playEffect gets
// a divisor between 0.25 and 4.
double pitchFactor(float pitch) {
    return std::isfinite(pitch) && pitch > 0.0f ? std::clamp(static_cast<double>(pitch), 0.25, 4.0)
                                                : 1.0;
}
}  // namespace

HeadlessAudioBackend::HeadlessAudioBackend(std::unique_ptr<SoundProbe> probe)
    : probe_(std::move(probe)) {}

HeadlessAudioBackend::~HeadlessAudioBackend() {
    shutdown();
}

bool HeadlessAudioBackend::measure(const std::string& path, double& seconds) {
    if (path.empty())
        return false;
    // With no probe, existence is the only test, and -1 marks the length as unknown.
    if (!probe_) {
        seconds = -1.0;
        return FileUtils::getInstance()->isFileExist(path);
    }
    std::optional<double> length = probe_->getLength(path);
    if (!length)
        return false;
    // Not a number is as good as unknown.
    seconds = std::isfinite(*length) ? *length : -1.0;
    return true;
}

bool HeadlessAudioBackend::loadMusic(const std::string& path) {
    if (musicLengths_.count(path))
        return true;
    double seconds = -1.0;
    if (!measure(path, seconds))
        return false;
    // Only successes are cached, so a path that failed is measured again on the next call.
    musicLengths_[path] = seconds;
    return true;
}

bool HeadlessAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!loadMusic(path))
        return false;
    musicPath_ = path;
    // The new voice replaces the old track's and starts unpaused. A failed load returns earlier
    // and leaves the current track's record as it was.
    music_ = Voice{musicLengths_[path], loop, false};
    musicActive_ = true;
    return true;
}

void HeadlessAudioBackend::pauseMusic() {
    music_.paused = true;
}

void HeadlessAudioBackend::resumeMusic() {
    music_.paused = false;
}

void HeadlessAudioBackend::stopMusic(bool releaseData) {
    musicActive_ = false;
    // musicPath_ outlives the track, so the length can still be released after a natural end or an
    // earlier stop.
    if (releaseData && !musicPath_.empty())
        musicLengths_.erase(musicPath_);
}

bool HeadlessAudioBackend::loadEffect(const std::string& path) {
    if (effectLengths_.count(path))
        return true;
    double seconds = -1.0;
    if (!measure(path, seconds))
        return false;
    effectLengths_[path] = seconds;
    return true;
}

void HeadlessAudioBackend::unloadEffect(const std::string& path) {
    // Voices already playing hold their own remaining time and run on.
    effectLengths_.erase(path);
}

bool HeadlessAudioBackend::playEffect(unsigned id, const std::string& path,
                                      const EffectParams& params) {
    if (!loadEffect(path))
        return false;
    // A faster sound is a shorter sound. Unknown lengths end at the next frame.
    double length = std::max(0.0, effectLengths_[path]) / pitchFactor(params.pitch);
    // A 3 s file at pitch 2 gets 1.5 s; at pitch 8, clamped to 4, it gets 0.75 s.
    voices_[id] = Voice{length, params.loop, false};
    return true;
}

void HeadlessAudioBackend::pauseEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it != voices_.end())
        it->second.paused = true;
}

void HeadlessAudioBackend::resumeEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it != voices_.end())
        it->second.paused = false;
}

void HeadlessAudioBackend::stopEffect(unsigned id) {
    voices_.erase(id);
}

void HeadlessAudioBackend::update(float dt) {
    // A negative or non-finite dt counts as no time, so a countdown never grows or turns into NaN.
    double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
    // Collect first: the listener may start new sounds while it hears of ends.
    std::vector<unsigned> ended;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        if (!voice.loop && !voice.paused) {
            voice.remaining -= step;
            // A 0.7 s sound after one step of 0.7f has about 1.2e-8 s left, which is within the
            // slack, so it ends now.
            if (voice.remaining <= kEndSlack) {
                ended.push_back(it->first);
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
    bool musicEnded = false;
    // Music of unknown length plays until stopped.
    if (musicActive_ && !music_.loop && !music_.paused && music_.remaining >= 0.0) {
        music_.remaining -= step;
        if (music_.remaining <= kEndSlack) {
            // Cleared before the report, so a track the listener starts from onMusicEnded stays
            // active.
            musicActive_ = false;
            musicEnded = true;
        }
    }
    reportEnded(ended, musicEnded);
}

void HeadlessAudioBackend::shutdown() {
    voices_.clear();
    musicActive_ = false;
    effectLengths_.clear();
    musicLengths_.clear();
}

// Gives -1 for a path that is not loaded, too; it never measures.
double HeadlessAudioBackend::getEffectLength(const std::string& path) const {
    auto it = effectLengths_.find(path);
    return it == effectLengths_.end() ? -1.0 : it->second;
}

double HeadlessAudioBackend::getMusicLength(const std::string& path) const {
    auto it = musicLengths_.find(path);
    return it == musicLengths_.end() ? -1.0 : it->second;
}

}  // namespace engine
