// The package a host plays from. On the desktop it is named: a folder, or a
// .zip of one. On Android, named by nothing, it is the APK's assets, read
// through SDL (engine/platform/sdl/SdlAssetPackage.h).
#pragma once

#include <string>

namespace engine {

// Makes the package at `path` FileUtils' package; on Android an empty path
// is the APK's assets. False, with the reason in `error` and the package
// left as it was, when there is no package there (missing, neither a folder
// nor an archive, a broken archive).
bool useHostPackage(const std::string& path, std::string& error);

}  // namespace engine
