/*
 * Does on a desktop what the host would do: finds the pictures folder, creates storage folders,
 * logs requests and ends the session. The folder is looked for from the most specific setting to
 * the most general, and an empty string means "not found" at each step, so the next source is
 * tried. Failures are logged rather than thrown.
 */
#include "jni/utils/DesktopHost.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace desktophost {

namespace {

// An unset variable and an empty one look the same to callers; it also avoids building a string
// from null.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty()) {
        // Without HOME, the user database is asked for the current user's directory.
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    return home;
}

// user-dirs.dirs holds shell assignments such as
//   XDG_PICTURES_DIR="$HOME/Pictures"
// where only $HOME is ever expanded.
std::string picturesFromUserDirs(const std::string& home) {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty())
            return "";
        // The default place when XDG_CONFIG_HOME is unset or empty.
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=";
    std::string line;
    while (std::getline(file, line)) {
        // Leading blanks are allowed. A commented line starts with "#" here and so fails the
        // comparison.
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        if (value.size() >= 2 && value.front() == '"') {
            size_t close = value.find('"', 1);
            // For "$HOME/Pictures" in quotes the closing quote is at index 15, so 14 characters
            // are taken from index 1. Without a closing quote the rest of the line is used.
            value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        // The five characters of "$HOME" are replaced: with home "/home/u" the result is
        // "/home/u/Pictures".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A bare "$HOME/" means the user switched the folder off; fall back.
        if (value.empty() || value == home || value == home + "/")
            return "";
        // The first matching line decides; later assignments are not read.
        return value;
    }
    return "";
}

}  // namespace

std::string picturesPath() {
    // The program's own variable comes before the desktop-wide ones.
    if (std::string path = environment("BRASSLO_PICTURES_DIR"); !path.empty())
        return path;
    if (std::string path = environment("XDG_PICTURES_DIR"); !path.empty())
        return path;
    std::string home = homeDirectory();
    // Tried even with an empty home, since XDG_CONFIG_HOME may still lead to the file.
    if (std::string path = picturesFromUserDirs(home); !path.empty())
        return path;
    // Going on with an empty home would yield "/Pictures" at the root of the file system.
    if (home.empty()) {
        engine::log("desktop host: no home directory, so no pictures folder");
        return "";
    }
    return home + "/Pictures";
}

void makeStorageFolder(const std::string& path) {
    std::error_code error;
    // An empty path, as picturesPath gives when it finds nothing, is ignored. The error_code
    // overloads keep file system errors from throwing.
    if (path.empty() || std::filesystem::is_directory(path, error))
        return;
    // Missing parent folders are created as well.
    std::filesystem::create_directories(path, error);
    if (error)
        engine::log("desktop host: cannot make the folder %s: %s", path.c_str(),
                    error.message().c_str());
}

void report(const std::string& what) {
    engine::log("desktop host: %s", what.c_str());
}

void endSession() {
    report("end the session");
    engine::Director::getInstance()->end();
}

}  // namespace desktophost
