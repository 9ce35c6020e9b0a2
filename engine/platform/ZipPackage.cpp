/*
 * Serves files out of one zip archive that stays open for the object's life. Opening passes the
 * file down a chain of owners (descriptor, FILE, libzip source, archive), and an object is built
 * only once libzip accepts the archive. The constructor walks the entry names once to derive the
 * set of folders, since an archive need not hold entries for them. Look-ups and reads then take
 * the mutex, because they share the one archive handle.
 */
#include "engine/platform/ZipPackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

std::unique_ptr<ZipPackage> ZipPackage::open(const std::string& path, std::string& error) {
    // Checked on the opened file, as the folder's files are: a FIFO put in
    // the archive's place would otherwise hold the start forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // Asking about the descriptor already held, not the path, means the file checked is the file
    // read, even if the path is replaced in between.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Once this succeeds the FILE owns the descriptor, so later failures call fclose and not
    // close.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Start 0 and length -1 cover the whole file. A source that was created owns the FILE; if
    // creation fails, the FILE is still ours to close.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &zipError);
    if (!source) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        std::fclose(file);
        return nullptr;
    }
    // The strict check refuses a name given twice (which of the two would be
    // the file?) and entries whose local headers disagree with the directory.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    // A successful open gives the source to the archive; only a failed one leaves it here to be
    // freed.
    if (!archive) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        zip_source_free(source);  // closes the file
        return nullptr;
    }
    zip_error_fini(&zipError);
    return std::unique_ptr<ZipPackage>(new ZipPackage(path, archive));
}

ZipPackage::ZipPackage(const std::string& path, zip_t* archive)
    : Package(path + "/"), archive_(archive) {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (!entry)
            continue;
        std::string name = entry;
        // A folder's own entry ("UI/") names the folder.
        if (!name.empty() && name.back() == '/')
            name.pop_back();
        if (!isPlainName(name))
            continue;
        // Each slash ends one parent folder: "UI/home/a.png" adds "UI" and then "UI/home".
        for (size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1))
            folders_.insert(name.substr(0, slash));
        if (entry[std::strlen(entry) - 1] == '/')
            folders_.insert(name);
    }
}

ZipPackage::~ZipPackage() {
    // Discarding closes the archive without writing anything back and releases its source.
    zip_discard(archive_);
}

// Takes no lock itself: the caller must already hold mutex_, which is not recursive.
int64_t ZipPackage::locate(const std::string& name) {
    if (!isPlainName(name))
        return -1;
    return zip_name_locate(archive_, name.c_str(), 0);
}

bool ZipPackage::isFile(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return locate(name) >= 0;
}

bool ZipPackage::isDirectory(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return isPlainName(name) && folders_.count(name) > 0;
}

bool ZipPackage::read(const std::string& name, uint64_t maxBytes, std::string& out,
                      ReadError& error, const ReadOptions& options) {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t index = locate(name);
    if (index < 0) {
        error = {ENOENT, std::strerror(ENOENT)};
        return false;
    }
    zip_stat_t info;
    zip_stat_init(&info);
    // libzip flags the fields it could fill in; without ZIP_STAT_SIZE there is no claimed size to
    // hold the bytes to.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &info) != 0 ||
        !(info.valid & ZIP_STAT_SIZE)) {
        error = {0, zip_strerror(archive_)};
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        error = {0, zip_strerror(archive_)};
        return false;
    }
    auto readSome = [](void* context, char* into, size_t bytes) -> int64_t {
        return zip_fread(static_cast<zip_file_t*>(context), into, bytes);
    };
    bool whole = readClaimed(name, info.size, maxBytes, readSome, file, out, error, options);
    // libzip's own word on what went wrong, when it has one (a checksum).
    zip_error_t* failure = zip_file_get_error(file);
    // The error object belongs to the open entry, so its text has to be taken before zip_fclose.
    if (!whole && zip_error_code_zip(failure) != ZIP_ER_OK)
        error.reason = zip_error_strerror(failure);
    zip_fclose(file);
    return whole;
}

}  // namespace engine
