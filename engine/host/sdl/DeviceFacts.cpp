#include "engine/host/sdl/DeviceFacts.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
// The folder's name under the per-user data folder: the one settings have
// always been kept in.
constexpr const char* kAppFolder = "brasslo";
}  // namespace

std::vector<std::string> getDevicePreferredLanguages() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return languages;
    for (const SDL_Locale* locale = locales; locale->language; ++locale) {
        if (*locale->language)
            languages.emplace_back(locale->language);
    }
    SDL_free(locales);
    return languages;
}

void usePreferredLanguages() {
    Application::setPreferredLanguages(getDevicePreferredLanguages());
}

std::string getDeviceWritablePath() {
#ifdef __ANDROID__
    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) {
        log("host: the system names no internal storage: %s", SDL_GetError());
        return "";
    }
    return internal;
#else
    // SDL takes any $XDG_DATA_HOME, a relative or an empty one too (and
    // reads before the start of an empty one); the base directory rules say
    // to ignore those, as the game always did, so they are left to FileUtils.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome ? dataHome[0] != '/' : !home || home[0] != '/')
        return "";
    char* path = SDL_GetPrefPath(nullptr, kAppFolder);
    if (!path) {
        log("host: no per-user folder: %s", SDL_GetError());
        return "";
    }
    std::string folder = path;
    SDL_free(path);
    return folder;
#endif
}

std::string getDevicePackage() {
#ifdef __ANDROID__
    // The APK's assets: the package source opens them for an empty path.
    return "";
#endif
    char* base = SDL_GetBasePath();
    if (!base)
        return "";
    std::string beside = std::string(base) + "package";
    SDL_free(base);
    std::error_code ec;
    return std::filesystem::is_directory(beside, ec) ? beside : "";
}

}  // namespace engine
