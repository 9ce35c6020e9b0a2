/*
 * Maps scene names to functions that create the scenes. Every lookup goes through find over one
 * constant table, so creating, checking and listing names cannot disagree. A scene becomes
 * reachable by name through a row in kScenes, and the order of the rows is the order sceneNames
 * reports.
 */
#include "scenes/SceneTable.h"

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

// Gives each scene's create the one signature the table stores. A pointer to a function returning
// a derived scene does not convert to one returning ExtensionScene*, so the wrapper converts the
// result instead.
template <class SceneT>
ExtensionScene* make() {
    return SceneT::create();
}

// HomeScene::create is given a launch mode here, so make cannot wrap it.
ExtensionScene* makeHome() {
    return HomeScene::create(NewsBlastModeLaunch);
}

const SceneTableEntry kScenes[] = {
    {"LoadingScene", make<LoadingScene>},
    {"HomeScene", makeHome},
    {"PersonChooseScene", make<PersonChooseScene>},
    {"CarChooseScene", make<CarChooseScene>},
    {"PuzzleScene", make<PuzzleScene>},
    {"DriveScene", make<DriveScene>},
    {"FireScene", make<FireScene>},
    {"DropScene", make<DropScene>},
    {"DoctorScene", make<DoctorScene>},
    {"VictoryScene", make<VictoryScene>},
};

// Compares whole names, case included: "homescene" finds nothing. The pointer returned stays
// valid, as the table is static.
const SceneTableEntry* find(std::string_view name) {
    for (const SceneTableEntry& entry : kScenes) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

}  // namespace

std::span<const SceneTableEntry> sceneTable() {
    return kScenes;
}

ExtensionScene* createSceneNamed(std::string_view name) {
    const SceneTableEntry* entry = find(name);
    // Just the matching row's function runs; looking a name up creates no scene.
    return entry ? entry->create() : nullptr;
}

bool isSceneName(std::string_view name) {
    return find(name) != nullptr;
}

std::string sceneNames() {
    std::string names;
    // The separator goes before each name but the first, so the text has no trailing comma.
    for (const SceneTableEntry& entry : kScenes)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}
