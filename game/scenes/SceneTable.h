// The game's scenes by class name, in playing order: the chain. Each row
// says how the game moves on from its scene to the one in the next row (how
// that one comes on, what is heard as this one is left); the last scene
// ends the chain, and its home button starts it over. A host starts the
// game at any of them (the desktop's --start-scene), each made by its own
// `create` as the chain makes it; the home scene as the loading scene hands
// over to it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/ExtensionScene.h"

struct SceneTableEntry {
    const char* name;
    SceneMaker create;
    // Unused in the last row: nothing follows it.
    SceneEntry nextEntry = SceneEntry::AtOnce;
    LeaveSound leaveSound = LeaveSound::None;
};

std::span<const SceneTableEntry> sceneTable();

// Null for a name the table does not hold.
ExtensionScene* createSceneNamed(std::string_view name);
bool isSceneName(std::string_view name);
// "LoadingScene, HomeScene, ..." for messages.
std::string sceneNames();

// The row after `name`'s: null for the last scene and for a name the table
// does not hold.
const SceneTableEntry* sceneAfter(std::string_view name);

// The chain for other programs to read (the runner's --print-scene-chain):
// a line a scene in playing order, its name, then how the next line's scene
// comes on ("slide" or "at-once") and what is heard as it is left ("next" or
// "silent"); the last line holds the name alone.
std::string sceneChainText();
