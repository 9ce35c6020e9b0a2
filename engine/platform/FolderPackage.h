// The package as a folder of real files, and the reads of real files that
// every folder shares with the writable side (the settings file, a photo
// checked after its write, the runner's script).
//
// A file is read only when it is a regular file: opened without blocking,
// checked on the opened file, so nothing can be swapped in between, and
// refused past a size limit. A FIFO, a device or a directory put where a
// file should be is refused instead of hanging the game or reading forever.
// Names are taken as they are under the root: the folder is the game's own.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Package.h"

namespace engine {

class FolderPackage : public Package {
  public:
    // `root` ends with '/', or is empty for paths taken as the system takes
    // them (absolute, or from the working directory).
    explicit FolderPackage(std::string root) : Package(std::move(root)) {}

    const char* getKind() const override { return "folder"; }
    bool isFile(const std::string& name) override;
    bool isDirectory(const std::string& name) override;
    bool read(const std::string& name, uint64_t maxBytes, std::string& out, ReadError& error,
              const ReadOptions& options) override;
    std::unique_ptr<PackageStream> openStream(const std::string& name, uint64_t maxBytes,
                                              ReadError& error) override;
};

// Reads all of `path` (taken as given) when it is a regular file of at most
// `maxBytes`. Quiet: the caller decides what a failure means.
bool readRegularFile(const std::string& path, uint64_t maxBytes, std::string& out, ReadError& error,
                     const ReadOptions& options);

}  // namespace engine
