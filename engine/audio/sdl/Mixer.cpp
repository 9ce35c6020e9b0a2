#include "engine/audio/sdl/Mixer.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/sdl/PackageRWops.h"

namespace engine::sdlaudio {

SDL_RWops* openSoundFile(const std::string& path) {
    return path.empty() ? nullptr : sdl::openPackageFile(path);
}

Mix_Chunk* loadChunk(const std::string& path) {
    SDL_RWops* stream = openSoundFile(path);
    if (!stream)
        return nullptr;
    // Closed here, not by the mixer: asked to, it leaves the stream of a file
    // too short to tell its type open. The chunk holds its decoded samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    return chunk;
}

Mix_Music* loadMusic(const std::string& path) {
    SDL_RWops* stream = openSoundFile(path);
    return stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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

}  // namespace engine::sdlaudio
