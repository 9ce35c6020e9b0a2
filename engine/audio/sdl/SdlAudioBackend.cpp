/*
 * Plays sounds on SDL mixer channels and turns the mixer's finish reports into ends by effect id.
 * Files are decoded once and cached by path, with resampled copies kept per path and pitch;
 * voices_ ties each id to its channel. The hooks only note what finished in a queue shared by the
 * process, and update() matches those notes against voices_ and the mixer's present state, since a
 * note may be out of date by then. Calls that would load or report do nothing once open_ is false.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio/sdl/PitchShift.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Filled by the mixer's thread (or by a halt on the main thread), emptied by update().
// The mixer is one per process: backends that overlap (one replacing
// another) share its channels, its hooks and this queue.
struct FinishedQueue {
    // Guards `channels` only; `music` is atomic and is set without it.
    std::mutex mutex;
    std::vector<int> channels;
    std::atomic<bool> music{false};
    int backends = 0;  // live backends with a device; the last one unhooks
};

FinishedQueue& finished() {
    static FinishedQueue queue;
    return queue;
}

// Only takes a note, as SDL_mixer does not allow its functions to be called from this callback.
void onChannelFinished(int channel) {
    FinishedQueue& queue = finished();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.channels.push_back(channel);
}

void onMusicFinished() {
    finished().music = true;
}

// Maps gain 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64. A non-finite gain plays at full
// volume.
int mixerVolume(float gain) {
    if (!std::isfinite(gain))
        return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Panning only lowers the far side: pan 0.5 gives left 128 and right 255, pan -1 gives left 255
// and right 0.
void applyPan(int channel, float pan) {
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    // Full volume on both sides also removes a pan left by the channel's last effect.
    Mix_SetPanning(channel, left, right);
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    open_ = sdlaudio::openMixer();
    if (!open_)
        return;
    if (finished().backends++ == 0) {
        Mix_ChannelFinished(onChannelFinished);
        Mix_HookMusicFinished(onMusicFinished);
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    shutdown();
}

bool SdlAudioBackend::loadMusic(const std::string& path) {
    if (!open_ || path.empty())
        return false;
    if (tracks_.count(path))
        return true;
    Mix_Music* track = sdlaudio::loadMusic(path);
    if (!track)
        return false;
    tracks_[path] = track;
    return true;
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!loadMusic(path))
        return false;
    // For music the count is of plays, so 1 plays once; Mix_PlayChannel in playEffect counts
    // repeats, so there 0 plays once. In both, -1 loops without end.
    if (Mix_PlayMusic(tracks_[path], loop ? -1 : 1) != 0) {
        log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // A report from the track this one replaced is not about this one.
    finished().music = false;
    musicPath_ = path;
    musicActive_ = true;
    return true;
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    if (!open_)
        return;
    // Cleared before the halt, which fires the music hook: update() then finds no active track and
    // does not report a stop as a natural end.
    musicActive_ = false;
    Mix_HaltMusic();
    if (releaseData) {
        auto it = tracks_.find(musicPath_);
        if (it != tracks_.end()) {
            Mix_FreeMusic(it->second);
            tracks_.erase(it);
        }
    }
}

bool SdlAudioBackend::loadEffect(const std::string& path) {
    if (!open_ || path.empty())
        return false;
    if (chunks_.count(path))
        return true;
    Mix_Chunk* chunk = sdlaudio::loadChunk(path);
    if (!chunk)
        return false;
    chunks_[path] = chunk;
    return true;
}

void SdlAudioBackend::unloadEffect(const std::string& path) {
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->first.first == path) {
            // The chunk goes before its map entry, because it plays straight from the samples that
            // entry owns.
            Mix_FreeChunk(it->second.chunk);
            it = pitched_.erase(it);
        } else {
            ++it;
        }
    }
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path, float pitch) {
    if (!loadEffect(path))
        return nullptr;
    Mix_Chunk* plain = chunks_[path];
    int key = sdlaudio::pitchKey(pitch);
    // Pitches that round to 1.00, such as 0.996, need no copy.
    if (key == 100)
        return plain;
    auto found = pitched_.find({path, key});
    if (found != pitched_.end())
        return found->second.chunk;

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Chunks are converted to the mixer's output format when loaded, so this query also describes
    // the bytes in plain->abuf.
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) {
        static bool told = false;
        if (!told) {
            told = true;
            log("audio: pitch needs 16-bit output, playing at normal pitch");
        }
        return plain;
    }
    // `alen` is in bytes: in 16-bit stereo a frame takes 4, so 176400 bytes are 44100 frames.
    size_t frames = plain->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
    // Filled in place, since the chunk made below points into `samples` without copying them; that
    // buffer must not be resized or replaced while the chunk lives. The rounded pitch is used, so
    // the copy does not depend on which pitch asked for it first.
    Pitched& copy = pitched_[{path, key}];
    copy.samples = sdlaudio::resampleS16(reinterpret_cast<const int16_t*>(plain->abuf), frames,
                                         channels, static_cast<float>(key) / 100.0f);
    copy.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                   static_cast<Uint32>(copy.samples.size() * sizeof(int16_t)));
    if (!copy.chunk) {
        pitched_.erase({path, key});
        return plain;
    }
    return copy.chunk;
}

// At most one id matches, as playEffect removes the old holder of a channel before it enters a new
// one.
unsigned SdlAudioBackend::voiceOn(int channel) const {
    for (auto& [id, ch] : voices_) {
        if (ch == channel)
            return id;
    }
    return 0;
}

bool SdlAudioBackend::playEffect(unsigned id, const std::string& path, const EffectParams& params) {
    Mix_Chunk* chunk = chunkFor(path, params.pitch);
    if (!chunk)
        return false;
    int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (channel < 0) {
        log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // The mixer hands out only free channels: whatever we had there has ended,
    // even if its report is still on its way.
    if (unsigned previous = voiceOn(channel)) {
        voices_.erase(previous);
        lateEnds_.push_back(previous);
    }
    voices_[id] = channel;
    // Volume belongs to the channel and outlasts the sound, so it is set on each play.
    Mix_Volume(channel, mixerVolume(params.gain));
    applyPan(channel, params.pan);
    return true;
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it != voices_.end())
        Mix_Pause(it->second);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it != voices_.end())
        Mix_Resume(it->second);
}

void SdlAudioBackend::stopEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it == voices_.end())
        return;
    int channel = it->second;
    // Forget the voice first: the halt reports the channel as finished.
    voices_.erase(it);
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::update(float) {
    if (!open_)
        return;
    std::vector<int> channels;
    {
        // Held for the swap only. A listener may stop an effect while it hears of ends, and that
        // halt runs onChannelFinished on this same thread, which would lock the mutex a second
        // time.
        std::lock_guard<std::mutex> lock(finished().mutex);
        channels.swap(finished().channels);
    }
    std::vector<unsigned> ended;
    ended.swap(lateEnds_);
    for (int channel : channels) {
        // If a channel was queued twice, the first note removes the voice and the second finds 0.
        unsigned id = voiceOn(channel);
        // A report can be older than the effect now on its channel.
        if (id && !Mix_Playing(channel)) {
            voices_.erase(id);
            ended.push_back(id);
        }
    }
    // The exchange comes first so that the flag is cleared whatever the other tests say. Asking
    // the mixer as well drops a note older than the track now playing.
    bool musicEnded = finished().music.exchange(false) && musicActive_ && !Mix_PlayingMusic();
    if (musicEnded)
        musicActive_ = false;
    reportEnded(ended, musicEnded);
}

// Runs once per opened device: open_ turns false at the end, so the destructor's call after an
// explicit one returns at once. Sounds cut off here are not reported as ended.
void SdlAudioBackend::shutdown() {
    if (!open_)
        return;
    for (auto& [id, channel] : voices_)
        Mix_HaltChannel(channel);
    voices_.clear();
    if (musicActive_)
        Mix_HaltMusic();
    // While another backend is live the hooks and the queue stay, as it still needs them. The last
    // one unhooks first and then clears, so no note is left for a backend made later.
    if (--finished().backends == 0) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        std::lock_guard<std::mutex> lock(finished().mutex);
        finished().channels.clear();
        finished().music = false;
    }
    // Chunks and tracks are freed while the mixer is still open, so closeMixer() has to come after
    // these loops.
    for (auto& [key, copy] : pitched_)
        Mix_FreeChunk(copy.chunk);
    pitched_.clear();
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    chunks_.clear();
    for (auto& [path, track] : tracks_)
        Mix_FreeMusic(track);
    tracks_.clear();
    lateEnds_.clear();
    musicActive_ = false;
    sdlaudio::closeMixer();
    open_ = false;
}

}  // namespace engine
