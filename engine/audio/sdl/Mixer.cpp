#include "engine/audio/sdl/Mixer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine::sdlaudio {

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
