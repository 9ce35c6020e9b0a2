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

// Frees the SDL textures of a handle and of the copies the software renderer
// made of it (they are made again when next drawn), keeping the handle.
void freeTextures(SdlTextureHandle& h) {
    if (h.texture)
        SDL_DestroyTexture(h.texture);
    h.texture = nullptr;
    for (auto& copy : h.scaled)
        SDL_DestroyTexture(copy->handle.texture);
    h.scaled.clear();
    for (auto& turned : h.turned) {
        if (turned)
            SDL_DestroyTexture(turned->handle.texture);
    }
    h.turned.clear();
}

// `h` takes the texture and layout of `made`, a handle just made of the same
// pixels, and keeps what it is made of; `made` goes.
void adopt(SdlTextureHandle& h, SdlTextureHandle* made) {
    h.texture = made->texture;
    made->texture = nullptr;
    h.opaque = made->opaque;
    h.layout = std::move(made->layout);
    h.pixels = std::move(made->pixels);
    h.spans = std::move(made->spans);
    delete made;
}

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
    // A picture without an alpha channel or colour key (a JPEG) is opaque
    // by its format: its pixels need no look (makePicture finds the opaque
    // parts of the others).
    picture.opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !SDL_HasColorKey(loaded);
    // Every picture takes the target's own format: an opaque part then
    // copies straight, the software renderer's fast path, and blending
    // differs from the format it was read in by at most two levels. It is
    // converted where it is decoded (on a worker, when decoded ahead).
    if (loaded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb)
            picture.error = "SDL: cannot convert " + fullPath + ": " + SDL_GetError();
        SDL_FreeSurface(loaded);
        if (!argb)
            return picture;
        loaded = argb;
    }
    picture.surface = loaded;
    return picture;
}

void* SdlTextureLoader::makeTexture(DecodedPicture& picture, const std::string& path,
                                    const std::string& fullPath) {
    if (!renderer_ || !picture.surface)
        return nullptr;
    SdlTextureHandle* made =
        makePicture(renderer_, picture.surface, fullPath.c_str(), picture.opaque);
    if (!made)
        return nullptr;
    made->source = SdlTextureHandle::Source::Picture;
    made->path = path;
    made->width = picture.surface->w;
    made->height = picture.surface->h;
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

bool SdlTextureLoader::isOpaque(void* handle) const {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    return h && h->opaque;
}

void* SdlTextureLoader::wrap(SDL_Texture* texture, bool opaque) {
    auto* h = new SdlTextureHandle();
    h->texture = texture;
    h->opaque = opaque;
    SDL_QueryTexture(texture, nullptr, nullptr, &h->width, &h->height);
    h->layout = wholeLayout(h->width, h->height, opaque);
    SDL_GetTextureBlendMode(texture, &h->blend);
    return h;
}

void SdlTextureLoader::track(void* handle) {
    if (handle)
        live_.insert(static_cast<SdlTextureHandle*>(handle));
}

void SdlTextureLoader::dropTextures() {
    for (SdlTextureHandle* h : live_) {
        if (renderer_) {
            freeTextures(*h);
        } else {
            h->texture = nullptr;
            h->scaled.clear();
            h->turned.clear();
        }
    }
}

bool SdlTextureLoader::remake(SdlTextureHandle& h) {
    using Source = SdlTextureHandle::Source;
    // A new texture has SDL's defaults; the next draw sets what it needs.
    h.mod = SDL_Color{255, 255, 255, 255};
    h.blend = SDL_BLENDMODE_BLEND;
    if (h.source == Source::Picture) {
        // The same path a first load takes (decoded, then trimmed and cut
        // into pieces by makePicture), so the picture comes back as it was.
        Size size;
        void* fresh = nullptr;
        if (!load(h.path, size, fresh))
            return false;
        live_.erase(static_cast<SdlTextureHandle*>(fresh));
        adopt(h, static_cast<SdlTextureHandle*>(fresh));
        return true;
    }
    if (h.source == Source::Pixels) {
        if (h.sourcePixels.size() != static_cast<size_t>(h.width) * h.height * 4u)
            return false;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            h.sourcePixels.data(), h.width, h.height, 32, h.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SdlTextureHandle* made = surface ? makePicture(renderer_, surface, "a picture") : nullptr;
        if (surface)
            SDL_FreeSurface(surface);
        if (!made)
            return false;
        adopt(h, made);
        return true;
    }
    h.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  h.width, h.height);
    if (!h.texture)
        return false;
    SDL_SetTextureBlendMode(h.texture, h.blend);
    h.contentLost = true;
    return true;
}

int SdlTextureLoader::remakeTextures() {
    int failed = 0;
    // A picture's load adds its handle to live_ for a moment: walk a copy.
    const std::vector<SdlTextureHandle*> handles(live_.begin(), live_.end());
    for (SdlTextureHandle* h : handles) {
        if (renderer_)
            freeTextures(*h);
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
    if (renderer_) {
        if (beforeUnload_)
            beforeUnload_(h);
        freeTextures(*h);
    }
    delete h;
}

}  // namespace engine::sdl
