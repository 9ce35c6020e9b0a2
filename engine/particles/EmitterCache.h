// Emitter files read and parsed once per process: every later effect made
// from the same file reuses the description, so a spray started on every
// touch costs no file read and no parse.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/particles/EmitterConfig.h"

namespace engine {

class EmitterCache {
  public:
    static EmitterCache& getInstance();

    // The description in the file (found through FileUtils' search paths),
    // or null when it is missing, unreadable or not an emitter property list.
    // A failure is logged ("cannot load particle file: <name>: <reason>") and
    // remembered, so later asks cost nothing and say nothing. Warnings about
    // values in the file are logged once, with the first parse.
    const EmitterConfig* getConfig(const std::string& file);

    // How many files have been parsed so far.
    size_t getParseCount() const { return parses_; }
    // Forgets every description and failure (tests; a package swapped
    // underneath).
    void clear() {
        configs_.clear();
        failed_.clear();
    }

  private:
    EmitterCache() = default;

    // By resolved path, so a file reached through two names is parsed once
    // and the same name in another language folder is another file.
    std::unordered_map<std::string, EmitterConfig> configs_;
    // By the name asked for.
    std::unordered_set<std::string> failed_;
    size_t parses_ = 0;
};

}  // namespace engine
