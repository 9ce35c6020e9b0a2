/*
 * Reads package files through SDL's open-by-name call, with a prefix put before each name. Both
 * the existence check and the read go through one helper that refuses names that are not plain, so
 * SDL is not handed such a name. Each call opens its own SDL stream and closes it before
 * returning.
 */
#include "engine/platform/sdl/SdlAssetPackage.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

namespace engine::sdl {

namespace {

// SDL_RWFromFile for a plain name only; null otherwise.
SDL_RWops* openAsset(const std::string& prefix, const std::string& name) {
    if (!Package::isPlainName(name))
        return nullptr;
    return SDL_RWFromFile((prefix + name).c_str(), "rb");
}

}  // namespace

SdlAssetPackage::SdlAssetPackage(std::string root, std::string prefix)
    : Package(std::move(root)), prefix_(std::move(prefix)) {}

std::unique_ptr<SdlAssetPackage> SdlAssetPackage::createApkAssets() {
    auto package = std::make_unique<SdlAssetPackage>("/android_asset/", "");
    package->isFile("brasslo-package-probe");
    return package;
}

// SDL is asked by opening the file, so a check costs an open and a close.
bool SdlAssetPackage::isFile(const std::string& name) {
    SDL_RWops* file = openAsset(prefix_, name);
    if (!file)
        return false;
    SDL_RWclose(file);
    return true;
}

bool SdlAssetPackage::read(const std::string& name, uint64_t maxBytes, std::string& out,
                           ReadError& error, const ReadOptions& options) {
    out.clear();
    SDL_RWops* file = openAsset(prefix_, name);
    // A refused name and a failed open look the same here, and both are reported as a missing
    // file.
    if (!file) {
        error = {ENOENT, std::strerror(ENOENT)};
        return false;
    }
    Sint64 size = SDL_RWsize(file);
    // SDL gives a negative size when it cannot tell; cast to unsigned below, it would turn into a
    // huge claim.
    if (size < 0) {
        error = {0, std::string("size unknown: ") + SDL_GetError()};
        SDL_RWclose(file);
        return false;
    }
    auto readSome = [](void* context, char* into, size_t bytes) -> int64_t {
        // An object size of 1 makes SDL's count a count of bytes.
        size_t n = SDL_RWread(static_cast<SDL_RWops*>(context), into, 1, bytes);
        // SDL's asset reader hands back a failed read's negative count as a
        // size: anything past what was asked is a failure, not bytes.
        return n > bytes ? -1 : static_cast<int64_t>(n);
    };
    bool whole = readClaimed(name, static_cast<uint64_t>(size), maxBytes, readSome, file, out,
                             error, options);
    SDL_RWclose(file);
    return whole;
}

}  // namespace engine::sdl
