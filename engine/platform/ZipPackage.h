// The package as a .zip archive of the package folder, read with libzip:
// what an APK is, so the desktop plays from the same kind of package a phone
// does. Entries are read whole: a stored entry is copied, a deflated one
// inflated once, and a stream is the bytes in memory.
//
// An archive that libzip's strict consistency check refuses (a name given
// twice, local headers that disagree with the central directory, a cut or
// garbled file) is no package. In an archive it accepts, an entry is read only
// when its name is plain (Package::isPlainName), its claimed size within the
// limit, and its bytes come to exactly that size with a matching checksum.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/platform/Package.h"

struct zip;

namespace engine {

class ZipPackage : public Package {
  public:
    // `path` is absolute; null with the reason in `error` when it is no
    // archive libzip accepts.
    static std::unique_ptr<ZipPackage> open(const std::string& path, std::string& error);
    ~ZipPackage() override;
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    const char* getKind() const override { return "zip archive"; }
    bool isFile(const std::string& name) override;
    bool isDirectory(const std::string& name) override;
    bool read(const std::string& name, uint64_t maxBytes, std::string& out, ReadError& error,
              const ReadOptions& options) override;

  private:
    ZipPackage(const std::string& path, struct zip* archive);
    // The entry's index, or -1 (no such plain name, or a folder's entry).
    int64_t locate(const std::string& name);

    // One archive handle is not for two threads at once.
    std::mutex mutex_;
    struct zip* archive_;
    // Every folder some plain entry name lies in, "UI", "UI/home", ...
    std::set<std::string> folders_;
};

}  // namespace engine
