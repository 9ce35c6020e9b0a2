#include "engine/audio/sdl/SdlSoundProbe.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/sdl/Mixer.h"

namespace engine {

namespace sdlaudio {

namespace {

struct FrameHeader {
    int sampleRate = 0;
    int samples = 0;      // per frame
    size_t length = 0;    // bytes, header included
    size_t sideInfo = 0;  // layer III: bytes of side information after the header
};

// Kilobits per second by [MPEG-1?][layer 1..3][index].
constexpr int kBitrates[2][3][15] = {
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    },
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    },
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

// The frame whose header starts at `p`, if it is a whole one we can read
// (free-format frames, whose length the header does not give, are not).
std::optional<FrameHeader> readHeader(const unsigned char* p, size_t available) {
    if (available < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return std::nullopt;
    int version = (p[1] >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    int layer = 4 - ((p[1] >> 1) & 3);
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    bool mpeg1 = version == 3;
    int padding = (p[2] >> 1) & 1;
    bool mono = (p[3] >> 6) == 3;

    FrameHeader frame;
    frame.sampleRate = kSampleRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    long bitrate = kBitrates[mpeg1 ? 1 : 0][layer - 1][bitrateIndex] * 1000L;
    if (layer == 1) {
        frame.samples = 384;
        frame.length = static_cast<size_t>((12 * bitrate / frame.sampleRate + padding) * 4);
    } else {
        frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
        long factor = frame.samples / 8;  // 144 or 72 bytes per kbit/s over the rate
        frame.length = static_cast<size_t>(factor * bitrate / frame.sampleRate + padding);
    }
    if (layer == 3)
        frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    if (frame.length < 4 || frame.length > available)
        return std::nullopt;
    return frame;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// What a Xing or Info tag in the first frame says.
struct FrameTag {
    bool present = false;
    std::optional<uint32_t> frames;  // the audio frames after the tag's own
    int delay = 0;                   // samples the encoder put before the sound
    int padding = 0;                 // and after it
};

FrameTag readTag(const unsigned char* frame, const FrameHeader& header) {
    FrameTag tag;
    size_t at = 4 + header.sideInfo;
    if (header.sideInfo == 0 || at + 8 > header.length)
        return tag;
    const unsigned char* p = frame + at;
    if (std::memcmp(p, "Xing", 4) != 0 && std::memcmp(p, "Info", 4) != 0)
        return tag;
    tag.present = true;
    uint32_t flags = bigEndian32(p + 4);
    size_t offset = 8;
    if (flags & 1) {
        if (at + offset + 4 > header.length)
            return tag;
        tag.frames = bigEndian32(p + offset);
        offset += 4;
    }
    offset += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    // The encoder's extension: its name, then at byte 21 delay and padding
    // as two 12-bit numbers.
    if (at + offset + 24 > header.length)
        return tag;
    const unsigned char* ext = p + offset;
    if (std::memcmp(ext, "LAME", 4) == 0 || std::memcmp(ext, "Lavc", 4) == 0 ||
        std::memcmp(ext, "Lavf", 4) == 0) {
        tag.delay = (ext[21] << 4) | (ext[22] >> 4);
        tag.padding = ((ext[22] & 0x0F) << 8) | ext[23];
    }
    return tag;
}

size_t skipId3(const unsigned char* data, size_t size) {
    size_t at = 0;
    while (size - at >= 10 && std::memcmp(data + at, "ID3", 3) == 0) {
        const unsigned char* h = data + at;
        size_t body = (size_t{h[6] & 0x7Fu} << 21) | (size_t{h[7] & 0x7Fu} << 14) |
                      (size_t{h[8] & 0x7Fu} << 7) | (h[9] & 0x7Fu);
        size_t total = 10 + body + ((h[5] & 0x10) ? 10 : 0);
        if (total > size - at)
            return size;
        at += total;
    }
    return at;
}

}  // namespace

std::optional<double> mp3Seconds(const unsigned char* data, size_t size) {
    if (!data)
        return std::nullopt;
    size_t at = skipId3(data, size);
    std::optional<FrameHeader> first = readHeader(data + at, size - at);
    if (!first)
        return std::nullopt;
    FrameTag tag = readTag(data + at, *first);

    // Frames of one stream keep their rate and layer; anything else ends it
    // (a trailing ID3v1 or APE tag, a cut last frame).
    uint64_t frames = 0;
    size_t pos = at + (tag.present ? first->length : 0);
    while (std::optional<FrameHeader> frame = readHeader(data + pos, size - pos)) {
        if (frame->sampleRate != first->sampleRate || frame->samples != first->samples)
            break;
        ++frames;
        pos += frame->length;
    }
    if (tag.frames && *tag.frames > 0)
        frames = *tag.frames;
    if (frames == 0)
        return std::nullopt;
    int64_t samples = static_cast<int64_t>(frames * static_cast<uint64_t>(first->samples));
    samples -= tag.delay + tag.padding;
    if (samples < 0)
        samples = 0;
    return static_cast<double>(samples) / first->sampleRate;
}

}  // namespace sdlaudio

namespace {

std::optional<std::vector<unsigned char>> readAll(SDL_RWops* file) {
    Sint64 size = SDL_RWsize(file);
    if (size < 0)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (size > 0 && SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

std::optional<double> wavSeconds(SDL_RWops* file) {
    SDL_AudioSpec layout;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 0, &layout, &buffer, &length))
        return std::nullopt;
    SDL_FreeWAV(buffer);
    double bytesPerFrame = SDL_AUDIO_BITSIZE(layout.format) / 8.0 * layout.channels;
    if (bytesPerFrame <= 0 || layout.freq <= 0)
        return -1.0;
    return static_cast<double>(length) / bytesPerFrame / layout.freq;
}

}  // namespace

std::optional<double> SdlSoundProbe::getLength(const std::string& path) {
    SDL_RWops* file = sdlaudio::openSoundFile(path);
    if (!file)
        return std::nullopt;
    unsigned char magic[12] = {};
    size_t got = SDL_RWread(file, magic, 1, sizeof magic);
    SDL_RWseek(file, 0, RW_SEEK_SET);
    std::optional<double> seconds;
    if (got == 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        seconds = wavSeconds(file);
    } else if (got >= 4 &&
               (std::memcmp(magic, "OggS", 4) == 0 || std::memcmp(magic, "fLaC", 4) == 0)) {
        seconds = -1.0;
    } else if (got >= 3 && (std::memcmp(magic, "ID3", 3) == 0 ||
                            (magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0))) {
        // Only what starts like MPEG audio is read whole.
        if (std::optional<std::vector<unsigned char>> bytes = readAll(file))
            seconds = sdlaudio::mp3Seconds(bytes->data(), bytes->size());
    }
    SDL_RWclose(file);
    return seconds;
}

}  // namespace engine
