#include "engine/platform/sdl/HostAudio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

const char* actionName(AudioEventType type) {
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
    return "unknown";
}

// Kept here, not in the audio engine, so that watching can start before
// the audio does and stop after it has gone.
HostSoundObserver& observerSlot() {
    static HostSoundObserver observer;
    return observer;
}

bool running = false;

}  // namespace

void startHostAudio(const std::string& backend) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The game names sounds as the package does ("Sounds/next.mp3").
    audio->setPathResolver([](const std::string& name) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        return full.empty() ? name : full;
    });
    audio->useBackend(backend);
    audio->setAudioObserver([](const AudioEvent& event) {
        if (observerSlot())
            observerSlot()(
                HostSound{actionName(event.type), toString(event.kind), event.path, event.id});
    });
    running = true;
}

void setHostSoundObserver(HostSoundObserver observer) {
    observerSlot() = std::move(observer);
}

void updateHostAudio(float dt) {
    if (running)
        AudioEngine::getInstance()->update(dt);
}

void stopHostAudio() {
    if (!running)
        return;
    running = false;
    AudioEngine::destroyInstance();
}

}  // namespace engine
