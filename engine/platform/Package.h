// Where the game's files are read from: the package. Every read of a
// picture, sound, font or particle file, every existence check and every
// header read for a size goes through one of these, found by FileUtils from
// the file's full path.
//
// Two kinds: a folder (FolderPackage.h), whose files are real files, and an
// archive laid out as an APK stores its assets: a .zip of that folder on the
// desktop (ZipPackage.h), the APK's own assets on Android
// (sdl/SdlAssetPackage.h). An archive is only ever read: its entries never
// become files, and a name that is absolute, climbs with "..", or is not a
// plain '/'-separated name is refused before the archive is asked.
//
// Every full path of a package starts with its root, which ends with '/': a
// folder's absolute path, an archive's path followed by '/', or
// "/android_asset/" for the APK. The names a package is asked about are the
// rest of the path. A package may be read from several threads at once (the
// picture decoders read on their own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Why a file was not read: `error` is the errno of the failed call (ENOENT
// for a file that is not there), 0 when the file itself was refused;
// `reason` is for the log.
struct ReadError {
    int error = 0;
    std::string reason;
};

struct ReadOptions {
    // Only this many bytes from the start (0: all); the size limit still
    // holds for the whole file. A header is all a measure needs.
    size_t firstBytes = 0;
    // Reported as a "file" event (engine/base/Report.h) with its `path` and
    // `bytes`. Off for a read on another thread than the frame loop's, which
    // the report channel does not serve; that file's first read on the frame
    // loop has said it is read.
    bool reported = true;
};

// One open file of a package, for readers that seek while they decode (the
// font, music). Not shared between threads.
class PackageStream {
  public:
    virtual ~PackageStream() = default;
    virtual int64_t getSize() const = 0;
    // Up to `bytes` into `into`: the count read, 0 at the end, -1 on an error.
    virtual int64_t read(void* into, size_t bytes) = 0;
    // `whence` as lseek's (SEEK_SET, SEEK_CUR, SEEK_END): the new position,
    // or -1 (the position is then unchanged).
    virtual int64_t seek(int64_t offset, int whence) = 0;
};

// Bytes read whole, as a stream.
class MemoryStream : public PackageStream {
  public:
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    int64_t getSize() const override { return static_cast<int64_t>(bytes_.size()); }
    int64_t read(void* into, size_t bytes) override;
    int64_t seek(int64_t offset, int whence) override;

  private:
    std::string bytes_;
    size_t position_ = 0;
};

class Package {
  public:
    virtual ~Package() = default;

    // A folder when `path` is a directory, a zip archive when it is a
    // regular file (where the build reads archives); null with the reason in
    // `error` otherwise (missing, not an archive, a broken one).
    static std::unique_ptr<Package> open(const std::string& path, std::string& error);

    const std::string& getRoot() const { return root_; }
    // What the package is, for the log: "folder", "zip archive", ...
    virtual const char* getKind() const = 0;

    // Quiet: asking is not a failure.
    virtual bool isFile(const std::string& name) = 0;
    virtual bool isDirectory(const std::string& name) = 0;
    // All of `name` (or its first bytes, see ReadOptions) when it is a file
    // of at most `maxBytes`; larger ones are refused, not cut short. Quiet:
    // the caller decides what a failure means.
    virtual bool read(const std::string& name, uint64_t maxBytes, std::string& out,
                      ReadError& error, const ReadOptions& options) = 0;
    // The same checks; the stream starts at the file's start. Null otherwise.
    // By default the file read whole, as a MemoryStream: what an archive
    // does, since a compressed entry cannot seek back without being inflated
    // again.
    virtual std::unique_ptr<PackageStream> openStream(const std::string& name, uint64_t maxBytes,
                                                      ReadError& error);

    // Whether an archive may be asked about `name`: a plain relative name of
    // '/'-separated parts, none empty, "." or "..", with no '\\' or NUL.
    static bool isPlainName(const std::string& name);

  protected:
    explicit Package(std::string root) : root_(std::move(root)) {}
    // The "file" event of a file opened for reading, under its full path.
    void reportOpened(const std::string& name, uint64_t bytes, bool reported) const;
    // An archive's read of an entry that claims `size` bytes, under the
    // checks every archive makes: the claim is held to `maxBytes` before
    // anything is made for it, and the entry must then hold exactly that
    // many bytes. `readSome` reads up to its count into its buffer: the
    // count read, 0 at the end, -1 on a failure.
    using ReadSome = int64_t (*)(void* context, char* into, size_t bytes);
    bool readClaimed(const std::string& name, uint64_t size, uint64_t maxBytes, ReadSome readSome,
                     void* context, std::string& out, ReadError& error,
                     const ReadOptions& options) const;

  private:
    std::string root_;
};

}  // namespace engine
