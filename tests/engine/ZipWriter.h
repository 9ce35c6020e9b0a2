// Writes .zip archives byte by byte for the package tests, so an archive can
// say what no honest packer writes: a name that climbs out or is absolute,
// one name twice, a size it does not hold, a checksum that does not match.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

// One file of the archive. `data` is the plain contents even when `deflated` is set: write() does
// the packing and takes the checksum from the plain bytes, as the zip format wants.
struct ZipEntry {
    ZipEntry(std::string name, std::string data, bool deflated = false,
             std::optional<uint32_t> claimedSize = std::nullopt,
             std::optional<uint32_t> claimedCrc = std::nullopt)
        : name(std::move(name)),
          data(std::move(data)),
          deflated(deflated),
          claimedSize(claimedSize),
          claimedCrc(claimedCrc) {}

    std::string name;
    std::string data;
    bool deflated;
    // What the headers claim instead of the truth.
    std::optional<uint32_t> claimedSize;
    // Unset, the header gets the CRC-32 of the plain data. A claim changes header fields only; the
    // stored bytes stay as they are.
    std::optional<uint32_t> claimedCrc;
};

class ZipWriter {
  public:
    // Builds two strings side by side: `out` takes a local header, name and contents per entry,
    // `directory` the central record of the same entry. The directory and the end record follow
    // after the loop. Names go in unchecked and duplicates are kept; no entries at all gives just
    // the 22-byte end record.
    static std::string write(const std::vector<ZipEntry>& entries) {
        std::string out, directory;
        for (const ZipEntry& entry : entries) {
            const std::string stored = entry.deflated ? deflate(entry.data) : entry.data;
            const uint32_t crc = entry.claimedCrc.value_or(crcOf(entry.data));
            const uint32_t size =
                entry.claimedSize.value_or(static_cast<uint32_t>(entry.data.size()));
            // Taken before anything of this entry is written, since the central record must point
            // at the local header. A stored "a" holding "hi" takes 30 + 1 + 2 bytes, so the next
            // entry's offset is 33.
            const uint32_t offset = static_cast<uint32_t>(out.size());
            const uint16_t method = entry.deflated ? 8 : 0;
            put32(out, 0x04034b50);
            put16(out, 20);
            put16(out, 0);
            put16(out, method);
            put16(out, 0);
            put16(out, 0x21);  // 1980-01-01
            put32(out, crc);
            // The packed size is the true one whatever the entry claims, so a reader can still
            // find where the contents end.
            put32(out, static_cast<uint32_t>(stored.size()));
            put32(out, size);
            put16(out, static_cast<uint16_t>(entry.name.size()));
            put16(out, 0);
            out += entry.name;
            out += stored;

            put32(directory, 0x02014b50);
            put16(directory, 20);
            put16(directory, 20);
            put16(directory, 0);
            put16(directory, method);
            put16(directory, 0);
            put16(directory, 0x21);
            put32(directory, crc);
            put32(directory, static_cast<uint32_t>(stored.size()));
            put32(directory, size);
            put16(directory, static_cast<uint16_t>(entry.name.size()));
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put32(directory, 0);
            put32(directory, offset);
            directory += entry.name;
        }
        // Must be read before the directory is appended: the end record states where the directory
        // starts.
        const uint32_t at = static_cast<uint32_t>(out.size());
        out += directory;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        // The count goes in twice: entries on this disk, then entries in total.
        put16(out, static_cast<uint16_t>(entries.size()));
        put16(out, static_cast<uint16_t>(entries.size()));
        put32(out, static_cast<uint32_t>(directory.size()));
        put32(out, at);
        put16(out, 0);
        return out;
    }

    static std::string deflate(const std::string& data) {
        z_stream stream{};
        // Raw deflate, as a zip holds it.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the worst case for this stream, so a single Z_FINISH call has room to
        // complete; total_out then trims the string to what was written.
        std::string out(deflateBound(&stream, data.size()), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        ::deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    }

  private:
    static uint32_t crcOf(const std::string& data) {
        return static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    }
    // Zip numbers are little-endian. With put32 sending its low half first, 0x04034b50 comes out
    // as the bytes 50 4b 03 04, which begin with "PK".
    static void put16(std::string& out, uint16_t value) {
        out.push_back(static_cast<char>(value & 0xff));
        out.push_back(static_cast<char>(value >> 8));
    }
    static void put32(std::string& out, uint32_t value) {
        put16(out, static_cast<uint16_t>(value & 0xffff));
        put16(out, static_cast<uint16_t>(value >> 16));
    }
};

}  // namespace engine::testing
