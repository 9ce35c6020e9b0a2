/*
 * Starts, steps and stops the shared audio engine, with one flag that makes updates and stops do
 * nothing unless it was started.
 */
#include "engine/platform/sdl/HostAudio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

bool running = false;

}  // namespace

void startHostAudio(const std::string& backend) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The game names sounds as the package does ("Sounds/next.mp3").
    audio->setPathResolver([](const std::string& name) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        // A name the look-up cannot find is passed on unchanged, not as an empty path.
        return full.empty() ? name : full;
    });
    audio->useBackend(backend);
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
