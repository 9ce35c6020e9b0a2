/*
 * Applies the stored sound switch to music and effects and sends loop sounds down one of two
 * routes. getInstance refreshes soundEnabled from the store, and the play and resume methods test
 * it, while stopping and pausing work regardless. loopSounds ties a loop's name to its engine
 * effect id: playLoopSound adds the entry, pause and resume look it up, and stopLoopSound removes
 * it. On Android the id stays -1 and the names alone let onPause and onResume stop and restart the
 * host's loops.
 */
#include "sound/MySoundUtil.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "sound/LoopSound.h"

MySoundUtil* mySoundUtil = nullptr;

namespace {

constexpr const char* kSoundKey = "sound";

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

// Asked at every call: tests and the runner switch the platform at run time.
bool onAndroid() {
    engine::Application* app = engine::Application::getInstance();
    return app && app->getTargetPlatform() == engine::Platform::Android;
}

// The engine hands out unsigned ids, 0 for "nothing played"; the register
// keeps -1 for that. Ids beyond the signed range cannot be kept as they are
// and count as nothing played.
int32_t toLoopId(unsigned id) {
    // For example 7 stays 7 and 2147483647 is still kept, while 0 and 2147483648 both become -1.
    if (id == 0 || id > static_cast<unsigned>(INT32_MAX))
        return -1;
    return static_cast<int32_t>(id);
}

}  // namespace

MySoundUtil* MySoundUtil::getInstance() {
    if (!mySoundUtil)
        mySoundUtil = new MySoundUtil();
    // A key not yet stored reads as true, so sound is on until the player switches it off.
    mySoundUtil->soundEnabled = engine::UserDefault::getInstance()->getBoolForKey(kSoundKey, true);
    return mySoundUtil;
}

void MySoundUtil::destroyInstance() {
    // The remembered track and the loop register go with the object; the next getInstance starts
    // with both empty.
    delete mySoundUtil;
    mySoundUtil = nullptr;
}

MySoundUtil::~MySoundUtil() {
    engine::AudioEngine::getInstance()->end();
}

MySoundUtil::LoopEntries::iterator MySoundUtil::findLoop(const std::string& name) {
    // A linear search by exact name; the vector is kept unsorted because its order is the order of
    // registration.
    return std::find_if(loopSounds.begin(), loopSounds.end(),
                        [&name](const auto& entry) { return entry.first == name; });
}

void MySoundUtil::playBackgroundMusic(const std::string& name) {
    if (soundEnabled) {
        bool playing = audio()->isBackgroundMusicPlaying();
        // Compares with the previous track, so musicName may be replaced only at the end. Asking
        // for the track that is playing leaves it running; asking for another starts that one.
        if (!playing || name != musicName) {
            audio()->preloadBackgroundMusic(name);
            audio()->playBackgroundMusic(name, true);
        }
    }
    musicName = name;
}

void MySoundUtil::playBackgroundMusic() {
    if (!soundEnabled)
        return;
    audio()->preloadBackgroundMusic(musicName);
    audio()->playBackgroundMusic(musicName, true);
}

void MySoundUtil::stopBackgroundMusic() {
    audio()->stopBackgroundMusic(true);
}

void MySoundUtil::playSound(const std::string& name) {
    if (soundEnabled)
        audio()->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

void MySoundUtil::playLoopSound(const std::string& name) {
    // Stays -1 on Android and with the switch off. The name is registered all the same, which is
    // what lets onResume start it on Android.
    int32_t startedId = -1;
    if (soundEnabled && onAndroid()) {
        LoopSound::getInstance()->preloadLoopSound(name.c_str());
        LoopSound::getInstance()->playLoopSound(name.c_str(), true);
    } else if (soundEnabled) {
        // A registered name must not start a second effect: the register holds one id per name, so
        // one of the two could no longer be stopped by name.
        if (findLoop(name) != loopSounds.end())
            resumeLoopSound(name);
        else
            startedId = toLoopId(audio()->playEffect(name, true, 1.0f, 0.0f, 1.0f));
    }
    // An existing entry keeps its id and its place.
    if (findLoop(name) == loopSounds.end())
        loopSounds.emplace_back(name, startedId);
}

void MySoundUtil::resumeLoopSound(const std::string& name) {
    if (!soundEnabled)
        return;
    if (onAndroid()) {
        LoopSound::getInstance()->playLoopSound(name.c_str(), true);
        return;
    }
    auto entry = findLoop(name);
    // -1 must not reach the cast, which would turn it into the id 4294967295.
    if (entry != loopSounds.end() && entry->second >= 0)
        audio()->resumeEffect(static_cast<unsigned>(entry->second));
}

void MySoundUtil::pauseLoopSound(const std::string& name) {
    // The switch is not tested, so a loop that began before sound was turned off can still be
    // paused.
    if (onAndroid()) {
        LoopSound::getInstance()->pauseLoopSound(name.c_str());
        return;
    }
    auto entry = findLoop(name);
    if (entry != loopSounds.end() && entry->second >= 0)
        audio()->pauseEffect(static_cast<unsigned>(entry->second));
}

void MySoundUtil::stopLoopSound(const std::string& name) {
    if (onAndroid()) {
        LoopSound::getInstance()->stopLoopSound(name.c_str());
        LoopSound::getInstance()->unloadLoopSound(name.c_str());
    } else {
        auto entry = findLoop(name);
        if (entry != loopSounds.end() && entry->second >= 0)
            audio()->stopEffect(static_cast<unsigned>(entry->second));
    }
    // Searched again because the iterator above exists only inside the else branch. The entry goes
    // last, after its id has served to stop the effect; a later playLoopSound then starts afresh.
    auto entry = findLoop(name);
    if (entry != loopSounds.end())
        loopSounds.erase(entry);
}

bool MySoundUtil::changeMusic() {
    soundEnabled = !soundEnabled;
    // Must be stored, since the next getInstance re-reads the key and would undo a flip kept only
    // in the field. Registered loops are not touched here, only the background music.
    engine::UserDefault::getInstance()->setBoolForKey(kSoundKey, soundEnabled);
    if (soundEnabled)
        playBackgroundMusic();
    else
        stopBackgroundMusic();
    return soundEnabled;
}

void MySoundUtil::preloadSounds(std::initializer_list<std::string> names) {
    for (const std::string& name : names)
        audio()->preloadEffect(name);
}

void MySoundUtil::unloadSounds(std::initializer_list<std::string> names) {
    for (const std::string& name : names)
        audio()->unloadEffect(name);
}

void MySoundUtil::preloadLoopSound(const std::string& name) {
    // Loading and unloading follow the platform but leave the register and the switch alone.
    if (onAndroid())
        LoopSound::getInstance()->preloadLoopSound(name.c_str());
    else
        audio()->preloadEffect(name);
}

void MySoundUtil::unloadLoopSound(const std::string& name) {
    if (onAndroid())
        LoopSound::getInstance()->unloadLoopSound(name.c_str());
    else
        audio()->unloadEffect(name);
}

void MySoundUtil::onPause() {
    if (!onAndroid())
        return;
    // Calls LoopSound directly: this class's own stopLoopSound would erase entries in the middle
    // of the walk and leave onResume nothing to start.
    for (const auto& entry : loopSounds)
        LoopSound::getInstance()->stopLoopSound(entry.first.c_str());
}

void MySoundUtil::onResume() {
    // With the switch off the entries stay registered, so a later onResume with it on can still
    // start them.
    if (!onAndroid() || !soundEnabled)
        return;
    for (const auto& entry : loopSounds)
        LoopSound::getInstance()->playLoopSound(entry.first.c_str(), true);
}
