#include "engine/host/sdl/HostAudio.h"

#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/audio/sdl/SdlSoundProbe.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

bool running = false;

std::unique_ptr<AudioBackend> timedWithoutDevice() {
    return std::make_unique<HeadlessAudioBackend>(std::make_unique<SdlSoundProbe>());
}

}  // namespace

std::unique_ptr<AudioBackend> createHostAudioBackend(bool offscreen) {
    if (offscreen)
        return timedWithoutDevice();
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (driver && SDL_strcasecmp(driver, "dummy") == 0)
        return timedWithoutDevice();
    auto device = std::make_unique<SdlAudioBackend>();
    if (device->hasDevice())
        return device;
    log("audio: no sound device, sounds are timed but not heard");
    return timedWithoutDevice();
}

void startHostAudio(bool offscreen) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The game names sounds as the package does ("Sounds/next.mp3"). A
    // missing one is the audio engine's one line to say ("cannot load
    // sound"); the look-up must not add a "file not found" of its own.
    audio->setPathResolver([](const std::string& name) {
        FileUtils* files = FileUtils::getInstance();
        std::string full = files->isFileExist(name) ? files->fullPathForFilename(name) : "";
        return full.empty() ? name : full;
    });
    // A device backend made while another lives would join its device.
    audio->end();
    audio->useBackend(createHostAudioBackend(offscreen));
    running = true;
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
