/*
 * Holds the order of the game in one array: a scene is followed by the one in the next row, so
 * moving a row changes the story. The functions look rows up by name through find and work on the
 * array's own entries. A row's transition and sound describe leaving that scene, not entering it.
 */
#include "scenes/SceneTable.h"

#include <iterator>

#include "scenes/CarChooseScene.h"
#include "scenes/DoctorScene.h"
#include "scenes/DriveScene.h"
#include "scenes/DropScene.h"
#include "scenes/FireScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PersonChooseScene.h"
#include "scenes/PuzzleScene.h"
#include "scenes/VictoryScene.h"

namespace {

using enum SceneEntry;
using enum LeaveSound;

// The loading picture and the cut-scene hand over by their timers, without a
// sound of the frame's own; every other scene is left by its next button.
const SceneTableEntry kScenes[] = {
    // The scene, made by; then how the next row's comes on, and what is heard.
    {"LoadingScene", makeScene<LoadingScene>, AtOnce, None},
    {"HomeScene", makeLaunchHome, SlideFromRight, None},
    {"PersonChooseScene", makeScene<PersonChooseScene>, AtOnce, Next},
    {"CarChooseScene", makeScene<CarChooseScene>, SlideFromRight, Next},
    {"PuzzleScene", makeScene<PuzzleScene>, SlideFromRight, Next},
    {"DriveScene", makeScene<DriveScene>, SlideFromRight, Next},
    {"FireScene", makeScene<FireScene>, SlideFromRight, Next},
    {"DropScene", makeScene<DropScene>, SlideFromRight, Next},
    {"DoctorScene", makeScene<DoctorScene>, SlideFromRight, Next},
    {"VictoryScene", makeScene<VictoryScene>},
};

// Compares whole names, case included, and returns a pointer into kScenes itself rather than to a
// copy; sceneAfter relies on this to step to the neighbouring row.
const SceneTableEntry* find(std::string_view name) {
    for (const SceneTableEntry& entry : kScenes) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// A view of the static array, not a copy, so it stays valid for the whole run.
std::span<const SceneTableEntry> sceneTable() {
    return kScenes;
}

// An unknown name gives null. "HomeScene" gives the home scene in its launch mode, as that is the
// maker its row holds.
ExtensionScene* createSceneNamed(std::string_view name) {
    const SceneTableEntry* entry = find(name);
    return entry ? entry->create() : nullptr;
}

bool isSceneName(std::string_view name) {
    return find(name) != nullptr;
}

std::string sceneNames() {
    std::string names;
    for (const SceneTableEntry& entry : kScenes)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// Null means either an unknown name or the last scene; isSceneName tells the two apart.
// "HomeScene" gives the PersonChooseScene row, "VictoryScene" gives null.
const SceneTableEntry* sceneAfter(std::string_view name) {
    const SceneTableEntry* entry = find(name);
    if (!entry || entry + 1 == std::end(kScenes))
        return nullptr;
    return entry + 1;
}

// Writes one line per scene, such as "LoadingScene at-once silent" or "HomeScene slide silent".
std::string sceneChainText() {
    std::string text;
    for (const SceneTableEntry& entry : kScenes) {
        text += entry.name;
        // The last row leads nowhere, so its line is the bare name. Comparing addresses works
        // because entry is a reference into the array.
        if (&entry + 1 != std::end(kScenes)) {
            text += entry.nextEntry == SceneEntry::SlideFromRight ? " slide" : " at-once";
            text += entry.leaveSound == LeaveSound::Next ? " next" : " silent";
        }
        text += '\n';
    }
    return text;
}
