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

const SceneTableEntry kScenes[] = {
    {"LoadingScene", makeScene<LoadingScene>},
    {"HomeScene", makeLaunchHome},
    {"PersonChooseScene", makeScene<PersonChooseScene>},
    {"CarChooseScene", makeScene<CarChooseScene>},
    {"PuzzleScene", makeScene<PuzzleScene>},
    {"DriveScene", makeScene<DriveScene>},
    {"FireScene", makeScene<FireScene>},
    {"DropScene", makeScene<DropScene>},
    {"DoctorScene", makeScene<DoctorScene>},
    {"VictoryScene", makeScene<VictoryScene>},
};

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
