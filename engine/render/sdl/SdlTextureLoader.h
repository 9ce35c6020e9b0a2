// Loads picture files into SDL textures on one SDL_Renderer (SDL_image; each
// decoded picture made a texture by makePicture, PictureLayout.h), and frees
// the textures the SDL renderer hands out. Names are resolved through
// FileUtils' search paths, so language folders and the package are found.
//
// Pictures are measured by their headers and decoded when first drawn, or
// ahead of that on worker threads (decodeAhead): a worker reads and decodes
// the file into a surface ready to become a texture, and the frame loop's
// thread makes the texture of it (makeTexture, the one place a decoded
// picture becomes a texture), as SDL renderers are used from one thread.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/render/Texture.h"

namespace engine::sdl {

struct SdlTextureHandle;

// A picture file decoded into pixels, on any thread: what makeTexture takes.
struct DecodedPicture {
    DecodedPicture() = default;
    DecodedPicture(DecodedPicture&& other) noexcept;
    DecodedPicture& operator=(DecodedPicture&& other) noexcept;
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;
    ~DecodedPicture();

    SDL_Surface* surface = nullptr;  // owned; null when it did not decode
    bool opaque = false;             // no pixel with alpha below 255
    std::string error;               // why not, for the log
};

class SdlTextureLoader : public TextureLoader {
  public:
    explicit SdlTextureLoader(SDL_Renderer* renderer);
    ~SdlTextureLoader() override;

    bool load(const std::string& path, Size& pixelSize, void*& handle) override;
    void unload(void* handle) override;
    bool isOpaque(void* handle) const override;

    bool canMeasure() const override { return renderer_ != nullptr; }
    bool measure(const std::string& path, Size& pixelSize) override;
    std::shared_ptr<void> decodeAhead(const std::string& path) override;
    void* decode(const std::string& path, std::shared_ptr<void> ahead) override;

    // Reads and decodes the file at `fullPath`; safe on any thread.
    // `reported`: the read is a "file" event (the frame loop's thread only).
    static DecodedPicture decodePicture(const std::string& fullPath, bool reported);
    // The texture of the decoded picture `path` (found at `fullPath`), on the
    // renderer's thread, tracked so that a lost device makes it again; null
    // (with one log line) when SDL cannot make it.
    void* makeTexture(DecodedPicture& picture, const std::string& path,
                      const std::string& fullPath);

    // Wraps an SDL texture made elsewhere on the same renderer; the handle
    // owns it from then on. `opaque`: every pixel of it is.
    static void* wrap(SDL_Texture* texture, bool opaque = false);
    SDL_Renderer* getRenderer() const { return renderer_; }
    // The SDL renderer that replaced a lost one: textures are made there
    // from now on (after dropTextures and before remakeTextures).
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

    // Every handle this loader gave out and has not freed, wherever it was
    // wrapped, so that all of them can be made again.
    void track(void* handle);
    template <typename F>
    void forEachHandle(F&& f) const {
        for (SdlTextureHandle* h : live_)
            f(*h);
    }
    // Frees the SDL texture of every handle, leaving the handles (a device
    // that is gone takes its textures with it).
    void dropTextures();
    // Makes every handle's SDL texture again from what it is made of:
    // pictures through load(), pixels from the copy kept, render targets
    // blank (marked lost). The number that could not be made (logged).
    int remakeTextures();

    // After the SDL renderer is gone its textures are gone too: unload()
    // then frees only our bookkeeping. The decode workers stop here.
    void detach();
    // Runs before a picture's pixels are freed (the renderer executes the
    // draws it still has queued and forgets the copies it made of it).
    void setBeforeUnload(std::function<void(SdlTextureHandle*)> hook) {
        beforeUnload_ = std::move(hook);
    }

  private:
    class Workers;
    // The package path made full, or "" when there is no such file.
    static std::string findPicture(const std::string& path);
    bool remake(SdlTextureHandle& h);

    SDL_Renderer* renderer_;
    std::function<void(SdlTextureHandle*)> beforeUnload_;
    std::unique_ptr<Workers> workers_;
    std::unordered_set<SdlTextureHandle*> live_;
};

}  // namespace engine::sdl
