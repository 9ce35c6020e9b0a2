#include "engine/render/sdl/SdlTextureLoader.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine::sdl {

DecodedPicture::DecodedPicture(DecodedPicture&& other) noexcept
    : surface(std::exchange(other.surface, nullptr)),
      opaque(other.opaque),
      error(std::move(other.error)) {}

DecodedPicture& DecodedPicture::operator=(DecodedPicture&& other) noexcept {
    if (this != &other) {
        if (surface)
            SDL_FreeSurface(surface);
        surface = std::exchange(other.surface, nullptr);
        opaque = other.opaque;
        error = std::move(other.error);
    }
    return *this;
}

DecodedPicture::~DecodedPicture() {
    if (surface)
        SDL_FreeSurface(surface);
}

namespace {

// One picture decoded ahead: shared by the worker that decodes it and the
// texture that waits for it. The texture dropping its share before a worker
// gets to it means nobody wants it any more.
struct AheadJob {
    enum class State { Waiting, Decoding, Done };
    std::string fullPath;
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Waiting;
    DecodedPicture picture;
};

// Worker threads for the decodes, as many as the machine can spare up to
// four (a scene asks for a few dozen pictures at once), started with the
// first job.
int workerCount() {
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores) - 1, 1, 4);
}

}  // namespace

class SdlTextureLoader::Workers {
  public:
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    void push(std::shared_ptr<AheadJob> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(job));
            if (threads_.empty()) {
                for (int i = workerCount(); i > 0; --i)
                    threads_.emplace_back([this] {
                        run();
                        // SDL keeps an error message per thread; a thread SDL
                        // did not start must free it itself.
                        SDL_TLSCleanup();
                    });
            }
        }
        wake_.notify_one();
    }

  private:
    void run() {
        for (;;) {
            std::shared_ptr<AheadJob> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                // In the order asked for: a scene asks for what it shows
                // first (its background) before what it keeps for later.
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Only the queue held it: its picture went before it was drawn.
            if (job.use_count() == 1)
                continue;
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                if (job->state != AheadJob::State::Waiting)
                    continue;  // the frame loop needed it first and decodes it itself
                job->state = AheadJob::State::Decoding;
            }
            DecodedPicture picture = decodePicture(job->fullPath, false);
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                job->picture = std::move(picture);
                job->state = AheadJob::State::Done;
            }
            job->done.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AheadJob>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

SdlTextureLoader::SdlTextureLoader(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTextureLoader::~SdlTextureLoader() = default;

void SdlTextureLoader::detach() {
    workers_.reset();
    renderer_ = nullptr;
    beforeUnload_ = nullptr;
}

std::string SdlTextureLoader::findPicture(const std::string& path) {
    // A missing picture is the texture cache's one line to say ("cannot load
    // picture"); the look-up must not add a "file not found" of its own.
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path))
        return "";
    return files->fullPathForFilename(path);
}

DecodedPicture SdlTextureLoader::decodePicture(const std::string& fullPath, bool reported) {
    DecodedPicture picture;
    SDL_Surface* loaded = decodeSurface(fullPath, reported, picture.error);
    if (!loaded)
        return picture;
    // A picture without an alpha channel or colour key (a JPEG) is opaque by
    // its format; others are when every pixel says so.
    picture.opaque =
        (!SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !SDL_HasColorKey(loaded)) ||
        isEveryPixelOpaque(loaded);
    // Opaque pictures take the offscreen target's own format: unblended
    // copies between equal formats are the software renderer's fast path.
    // Others keep the format they were read in, which blends exactly.
    SDL_Surface* argb =
        picture.opaque ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (argb) {
        SDL_FreeSurface(loaded);
        loaded = argb;
    }
    picture.surface = loaded;
    return picture;
}

void* SdlTextureLoader::makeTexture(DecodedPicture& picture, const std::string& path,
                                    const std::string& fullPath) {
    if (!renderer_ || !picture.surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture.surface);
    if (!texture) {
        log("SDL: cannot make a texture of %s: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto* made = static_cast<SdlTextureHandle*>(wrap(texture, picture.opaque));
    made->source = SdlTextureHandle::Source::Picture;
    made->path = path;
    track(made);
    return made;
}

bool SdlTextureLoader::load(const std::string& path, Size& pixelSize, void*& handle) {
    if (!renderer_)
        return false;
    std::string full = findPicture(path);
    if (full.empty())
        return false;
    DecodedPicture picture = decodePicture(full, true);
    if (!picture.surface) {
        log("%s", picture.error.c_str());
        return false;
    }
    int w = picture.surface->w, h = picture.surface->h;
    handle = makeTexture(picture, path, full);
    if (!handle)
        return false;
    pixelSize = Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool SdlTextureLoader::measure(const std::string& path, Size& pixelSize) {
    if (!renderer_)
        return false;
    std::string full = findPicture(path);
    if (full.empty())
        return false;
    std::string error;
    std::optional<ImageHeader> header = measureSurface(full, error);
    if (!header) {
        log("%s", error.c_str());
        return false;
    }
    pixelSize = Size(static_cast<float>(header->width), static_cast<float>(header->height));
    return true;
}

std::shared_ptr<void> SdlTextureLoader::decodeAhead(const std::string& path) {
    if (!renderer_)
        return nullptr;
    std::string full = findPicture(path);
    if (full.empty())
        return nullptr;
    auto job = std::make_shared<AheadJob>();
    job->fullPath = std::move(full);
    if (!workers_)
        workers_ = std::make_unique<Workers>();
    workers_->push(job);
    return job;
}

void* SdlTextureLoader::decode(const std::string& path, std::shared_ptr<void> ahead) {
    if (!renderer_)
        return nullptr;
    auto job = std::static_pointer_cast<AheadJob>(std::move(ahead));
    std::string full = job ? job->fullPath : findPicture(path);
    if (full.empty())
        return nullptr;
    DecodedPicture picture;
    bool decodeHere = !job;
    if (job) {
        std::unique_lock<std::mutex> lock(job->mutex);
        if (job->state == AheadJob::State::Waiting) {
            // No worker has got to it yet: the frame needs it now.
            job->state = AheadJob::State::Decoding;
            decodeHere = true;
        } else {
            job->done.wait(lock, [&] { return job->state == AheadJob::State::Done; });
            picture = std::move(job->picture);
        }
    }
    // The measure has said this file is read.
    if (decodeHere)
        picture = decodePicture(full, false);
    if (!picture.surface) {
        if (!picture.error.empty())
            log("%s", picture.error.c_str());
        return nullptr;
    }
    return makeTexture(picture, path, full);
}

bool SdlTextureLoader::isEveryPixelOpaque(SDL_Surface* surface) {
    // 32-bit pixels with an alpha channel, as pictures with alpha are read;
    // anything else is not known to be opaque.
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0 ||
        SDL_HasColorKey(surface) || SDL_MUSTLOCK(surface))
        return false;
    const uint32_t alpha = surface->format->Amask;
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        uint32_t all = alpha;
        const uint8_t* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + static_cast<size_t>(x) * 4u, sizeof pixel);
            all &= pixel;
        }
        if ((all & alpha) != alpha)
            return false;
    }
    return true;
}

bool SdlTextureLoader::isOpaque(void* handle) const {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    return h && h->opaque;
}

void* SdlTextureLoader::wrap(SDL_Texture* texture, bool opaque) {
    auto* h = new SdlTextureHandle();
    h->texture = texture;
    h->opaque = opaque;
    SDL_GetTextureBlendMode(texture, &h->blend);
    SDL_QueryTexture(texture, nullptr, nullptr, &h->width, &h->height);
    return h;
}

void SdlTextureLoader::track(void* handle) {
    if (handle)
        live_.insert(static_cast<SdlTextureHandle*>(handle));
}

void SdlTextureLoader::dropTextures() {
    for (SdlTextureHandle* h : live_) {
        if (renderer_ && h->texture)
            SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
    }
}

bool SdlTextureLoader::remake(SdlTextureHandle& h) {
    using Source = SdlTextureHandle::Source;
    if (h.source == Source::Picture) {
        // The same path a first load takes, so the picture comes back as it was.
        Size size;
        void* fresh = nullptr;
        if (!load(h.path, size, fresh))
            return false;
        auto* made = static_cast<SdlTextureHandle*>(fresh);
        live_.erase(made);
        h = std::move(*made);
        delete made;
        return true;
    }
    const bool target = h.source == Source::Target;
    h.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                  target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                  h.width, h.height);
    if (!h.texture)
        return false;
    if (!target)
        SDL_UpdateTexture(h.texture, nullptr, h.pixels.data(), h.width * 4);
    // A new texture has SDL's defaults; the next draw sets what it needs.
    h.mod = SDL_Color{255, 255, 255, 255};
    h.blend = SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(h.texture, h.blend);
    h.contentLost = target;
    return true;
}

int SdlTextureLoader::remakeTextures() {
    int failed = 0;
    // A picture's load adds its handle to live_ for a moment: walk a copy.
    const std::vector<SdlTextureHandle*> handles(live_.begin(), live_.end());
    for (SdlTextureHandle* h : handles) {
        if (h->texture && renderer_)
            SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
        if (!renderer_ || !remake(*h)) {
            ++failed;
            log("SDL: cannot make a texture again%s%s: %s", h->path.empty() ? "" : " of ",
                h->path.c_str(), SDL_GetError());
        }
    }
    return failed;
}

void SdlTextureLoader::unload(void* handle) {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    if (!h)
        return;
    live_.erase(h);
    if (renderer_ && h->texture) {
        if (beforeUnload_)
            beforeUnload_();
        SDL_DestroyTexture(h->texture);
    }
    delete h;
}

}  // namespace engine::sdl
