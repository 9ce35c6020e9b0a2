// The one door to sound: background music, one-shot effects and looping
// sounds, behind the player's persistent sound switch ("sound").
//
// Looping sounds take the host's route on Android (the host plays them, the
// game only names them) and the engine's effect player everywhere else; the
// platform is asked at every call. Either way each loop sound is registered
// by name, in the order of registration, until it is stopped.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class MySoundUtil {
  public:
    // Creates the manager on first use; every call re-reads the switch from
    // the store, so what changeMusic wrote is what every caller sees.
    static MySoundUtil* getInstance();
    // Shuts the engine's audio down and drops the manager (tests, shut-down).
    static void destroyInstance();

    // Remembers `name` in every case; with the switch on, starts it looping
    // unless that very track is already playing.
    void playBackgroundMusic(const std::string& name);
    // With the switch on, (re)starts the remembered track from its beginning.
    void playBackgroundMusic();
    void stopBackgroundMusic();
    void playSound(const std::string& name);

    void playLoopSound(const std::string& name);
    void resumeLoopSound(const std::string& name);
    void pauseLoopSound(const std::string& name);
    void stopLoopSound(const std::string& name);

    // Flips and stores the switch, then starts or stops the background music;
    // returns the new state.
    bool changeMusic();

    void preloadSounds(std::initializer_list<std::string> names);
    void unloadSounds(std::initializer_list<std::string> names);
    void preloadLoopSound(const std::string& name);
    void unloadLoopSound(const std::string& name);

    // The host's loops on Android; the engine's pause of all effects covers
    // the others.
    void onPause();
    void onResume();

    // One entry per registered loop sound, in registration order: the
    // engine's effect id, or -1 when no engine effect stands behind it.
    using LoopEntries = std::vector<std::pair<std::string, int32_t>>;
    const LoopEntries& getLoopSounds() const { return loopSounds; }
    const std::string& getMusicName() const { return musicName; }
    bool isSoundEnabled() const { return soundEnabled; }

  private:
    MySoundUtil() = default;
    ~MySoundUtil();
    MySoundUtil(const MySoundUtil&) = delete;
    MySoundUtil& operator=(const MySoundUtil&) = delete;

    LoopEntries::iterator findLoop(const std::string& name);

    std::string musicName;
    LoopEntries loopSounds;
    bool soundEnabled = true;
};

// The single instance; null until the first getInstance().
extern MySoundUtil* mySoundUtil;
