#include "engine/particles/EmitterCache.h"

#include "engine/base/Log.h"
#include "engine/particles/PropertyList.h"
#include "engine/platform/FileUtils.h"

namespace engine {

EmitterCache& EmitterCache::getInstance() {
    static EmitterCache* cache = new EmitterCache();
    return *cache;
}

const EmitterConfig* EmitterCache::getConfig(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) {
        log("particle file not found: '%s'", file.c_str());
        return nullptr;
    }
    std::string full = files->fullPathForFilename(file);
    auto it = configs_.find(full);
    if (it != configs_.end())
        return &it->second;

    std::string text = files->getStringFromFile(full);
    ++parses_;
    PropertyList list;
    std::string error;
    if (!list.parse(text, error)) {
        log("particle file %s unusable: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    if (!list.isNumber("maxParticles")) {
        log("particle file %s unusable: no maxParticles, not an emitter", file.c_str());
        return nullptr;
    }
    EmitterConfig config;
    std::string warnings;
    config.load(list, warnings);
    if (!warnings.empty())
        log("particle file %s: %s", file.c_str(), warnings.c_str());
    return &configs_.emplace(full, std::move(config)).first->second;
}

}  // namespace engine
