/*
 * Wraps a package stream in SDL's stream structure by filling in its callbacks. The structure
 * carries the stream as a raw pointer that each callback but write fetches back, and it owns that
 * stream until SDL calls close.
 */
#include "engine/platform/sdl/PackageRWops.h"

#include <cstdio>
#include <memory>

#include "engine/platform/FileUtils.h"

namespace engine::sdl {

namespace {

PackageStream* streamOf(SDL_RWops* rw) {
    return static_cast<PackageStream*>(rw->hidden.unknown.data1);
}

}  // namespace

SDL_RWops* openPackageFile(const std::string& fullPath) {
    std::unique_ptr<PackageStream> stream = FileUtils::getInstance()->openPackageStream(fullPath);
    if (!stream)
        return nullptr;
    // Until release() below, the unique_ptr still frees the stream if this allocation fails.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = stream.release();
    rw->size = [](SDL_RWops* self) -> Sint64 { return streamOf(self)->getSize(); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // SDL's seek origins are translated to the C ones; an unknown origin becomes -1 and fails
        // without touching the stream.
        int from = whence == RW_SEEK_SET   ? SEEK_SET
                   : whence == RW_SEEK_CUR ? SEEK_CUR
                   : whence == RW_SEEK_END ? SEEK_END
                                           : -1;
        Sint64 at = from < 0 ? -1 : streamOf(self)->seek(offset, from);
        return at < 0 ? SDL_SetError("cannot seek in a package file") : at;
    };
    rw->read = [](SDL_RWops* self, void* into, size_t size, size_t count) -> size_t {
        if (size == 0 || count == 0)
            return 0;
        // SDL counts in objects of `size` bytes; a part object at the end is
        // read but not counted, as SDL's own file streams do.
        if (count > SIZE_MAX / size) {
            SDL_SetError("read of a package file too large");
            return 0;
        }
        auto* bytes = static_cast<char*>(into);
        size_t wanted = size * count, got = 0;
        // One read may return fewer bytes than asked, so it repeats until the request is filled,
        // the file ends (0) or a read fails (negative).
        while (got < wanted) {
            int64_t n = streamOf(self)->read(bytes + got, wanted - got);
            if (n <= 0) {
                if (n < 0)
                    SDL_SetError("cannot read a package file");
                break;
            }
            got += static_cast<size_t>(n);
        }
        // Whole objects only: 10 bytes read as objects of 4 count as 2.
        return got / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t {
        SDL_SetError("a package file is read only");
        return 0;
    };
    rw->close = [](SDL_RWops* self) -> int {
        // The stream goes first, since its pointer is stored in the structure freed next.
        delete streamOf(self);
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace engine::sdl
