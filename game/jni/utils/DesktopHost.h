// What the desktop does where the Android host would act: the pictures folder
// stands in for external storage, ending the session ends the game, and every
// other request becomes one log line saying what the host would have done.
#pragma once

#include <string>

namespace desktophost {

// BRASSLO_PICTURES_DIR when set; else the XDG pictures directory
// ($XDG_PICTURES_DIR, then the user-dirs file); else $HOME/Pictures.
std::string picturesPath();
// Makes the folder (and its parents) when it is missing: a phone's storage
// is always there, a new user's pictures folder may not be yet.
void makeStorageFolder(const std::string& path);

// One engine log line: "desktop host: <what>".
void report(const std::string& what);

void endSession();

}  // namespace desktophost
