#include "engine/audio/sdl/Mixer.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine::sdlaudio {

namespace {

// Music streams from its file while it plays, so the stream stays open.
SDL_RWops* openStream(const std::string& path) {
    std::FILE* file = path.empty() ? nullptr : FileUtils::getInstance()->openRegularFile(path);
    SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (file && !stream)
        std::fclose(file);
    return stream;
}

}  // namespace

Mix_Chunk* loadChunk(const std::string& path) {
    SDL_RWops* stream = openStream(path);
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

Mix_Music* loadMusic(const std::string& path) {
    SDL_RWops* stream = openStream(path);
    return stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
}

bool openMixer(const char* driver) {
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        log("audio: cannot start SDL audio: %s", SDL_GetError());
        return false;
    }
    // Decoders that are missing show up as files that cannot be loaded.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        log("audio: cannot open the mixer: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

void closeMixer() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double chunkSeconds(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0)
        return 0.0;
    double bytesPerFrame = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    return static_cast<double>(chunk.alen) / bytesPerFrame / frequency;
}

}  // namespace engine::sdlaudio
