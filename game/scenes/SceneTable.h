// The game's scenes by class name, in playing order, so a host can start the
// game at any of them (the desktop's --start-scene). Each is made by its own
// `create`, as the chain makes it; the home scene as the loading scene hands
// over to it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/ExtensionScene.h"

struct SceneTableEntry {
    const char* name;
    SceneMaker create;
};

std::span<const SceneTableEntry> sceneTable();

// Null for a name the table does not hold.
ExtensionScene* createSceneNamed(std::string_view name);
bool isSceneName(std::string_view name);
// "LoadingScene, HomeScene, ..." for messages.
std::string sceneNames();
