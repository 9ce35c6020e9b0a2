// Looping sounds played by the Android host. The game reaches them through
// LoopSound; each operation passes straight to one of the C functions below,
// which call a static method of the host's Java class on the calling thread.
#pragma once

class LoopSound {
  public:
    static LoopSound* getInstance();

    void preloadLoopSound(const char* name);
    void unloadLoopSound(const char* name);
    void playLoopSound(const char* name, bool loop);
    void pauseLoopSound(const char* name);
    void stopLoopSound(const char* name);
};

extern "C" {
void preloadLoopSoundJNI(const char* name);
void unloadLoopSoundJNI(const char* name);
void playLoopSoundJNI(const char* name, bool loop);
void pauseLoopSoundJNI(const char* name);
void stopLoopSoundJNI(const char* name);
}
