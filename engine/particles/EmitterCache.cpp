/*
 * Loads emitter descriptions on demand and keeps both the results and the failures. A request
 * passes the failure set, the path lookup and the table of parsed files before anything is read,
 * and each failing step goes through one helper that remembers and logs it.
 */
#include "engine/particles/EmitterCache.h"

#include "engine/base/Log.h"
#include "engine/particles/PropertyList.h"
#include "engine/platform/FileUtils.h"

namespace engine {

EmitterCache& EmitterCache::getInstance() {
    // Never deleted, so descriptions handed out stay usable while other statics are destroyed at
    // exit.
    static EmitterCache* cache = new EmitterCache();
    return *cache;
}

// The pointer stays valid as more files are added, since std::unordered_map does not move its
// elements when it grows; clear() ends it.
const EmitterConfig* EmitterCache::getConfig(const std::string& file) {
    // An effect started every few frames from a broken file would otherwise
    // read, parse and log it each time.
    if (failed_.count(file))
        return nullptr;
    auto fail = [&](const std::string& reason) -> const EmitterConfig* {
        failed_.insert(file);
        log("cannot load particle file: %s: %s", file.c_str(), reason.c_str());
        return nullptr;
    };
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file))
        return fail("not found");
    std::string full = files->fullPathForFilename(file);
    auto it = configs_.find(full);
    if (it != configs_.end())
        return &it->second;

    std::string text;
    FileUtils::ReadError readError;
    if (!files->readPackageFile(full, text, readError))
        return fail(readError.reason);
    // Counted before parsing, so a file that was read but turns out malformed counts too.
    ++parses_;
    PropertyList list;
    std::string error;
    if (!list.parse(text, error))
        return fail(error);
    if (!list.isNumber("maxParticles"))
        return fail("no maxParticles, not an emitter");
    EmitterConfig config;
    std::string warnings;
    config.load(list, warnings);
    if (!warnings.empty())
        log("particle file %s: %s", file.c_str(), warnings.c_str());
    return &configs_.emplace(full, std::move(config)).first->second;
}

}  // namespace engine
