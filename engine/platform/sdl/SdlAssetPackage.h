// The package as files SDL opens by name (SDL_RWFromFile). On Android a
// relative name is an asset of the APK, the archive the build packed the
// package folder into: this is the phone's package. SDL first looks for the
// name in the app's internal storage, where only the game's own files are
// (the settings, a photo being written), none named like a package file.
//
// Names are held to Package::isPlainName before SDL sees them: a name that
// climbs out with ".." would reach the internal storage's parent, an
// absolute one any file. SDL cannot list assets, so no folder is ever found
// (isDirectory is false). Files are read whole, and a stream is the bytes in
// memory: an asset the APK compressed seeks back only by inflating again.
//
// Elsewhere SDL opens names as files, so the tests read a folder through it
// (with the folder as the prefix): every step but SDL's own asset look-up
// runs here.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Package.h"

namespace engine::sdl {

class SdlAssetPackage : public Package {
  public:
    // Full paths start with `root`; a name is opened as `prefix` + name.
    SdlAssetPackage(std::string root, std::string prefix);

    // The APK's assets: full paths "/android_asset/UI/...", the convention
    // by which Android names them, opened by their relative names. Made on
    // the thread that then sets it as the package: SDL makes its asset
    // manager and reads its storage path on first use, unguarded, so that
    // first use comes here, before any decoder thread reads.
    static std::unique_ptr<SdlAssetPackage> createApkAssets();

    const char* getKind() const override { return "SDL assets"; }
    bool isFile(const std::string& name) override;
    bool isDirectory(const std::string&) override { return false; }
    bool read(const std::string& name, uint64_t maxBytes, std::string& out, ReadError& error,
              const ReadOptions& options) override;

  private:
    std::string prefix_;
};

}  // namespace engine::sdl
