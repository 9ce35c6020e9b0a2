#include "engine/audio/sdl/Mixer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine::sdlaudio {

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
