// The Renderer on an SDL_Renderer the host gives it: a window's accelerated
// renderer, or the software renderer on an offscreen surface — one code path.
//
// Quads without skew go through SDL's copy calls (rotation and flips
// decomposed from the transform), which the software renderer draws far more
// cheaply than triangles; only skewed quads become geometry, and turned or
// mirrored ones larger than the target (the software renderer would turn
// them on scratch surfaces of their own size). That holds for
// particle batches too: render_bench measures one geometry call for a batch
// of turned, tinted pictures at nearly twice the cost of one turned copy
// each, so a batch is drawn as copies (SDL itself batches copies on a GPU).
// Colour, opacity and blend state are set on a texture only when they change.
//
// Drawing only what shows: a draw is queued with the pixels it can touch and
// runs when the queue is executed (the end of a frame, a flush, a read-back,
// a change of target). A draw wholly outside the target or its clip is never
// queued; an upright picture that runs past the target's edge is cut down to
// the part of its source that lands inside, so nothing is scaled only to be
// thrown away; and a draw lying wholly under a later opaque upright picture
// (an opaque texture at full opacity, untinted, normal blend, which is drawn
// without blending) is dropped when the queue runs; an unscaled copy largely
// under one is cut to the parts around it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine::sdl {

class SdlTextureLoader;
struct BlendScratch;

class SdlRenderer : public Renderer {
  public:
    // What the queue did with the draws it was given since the last
    // resetStats(): tests and benchmarks read it.
    struct Stats {
        int queued = 0;   // draws that reached the queue
        int drawn = 0;    // draws handed to SDL
        int culled = 0;   // wholly outside the target or the clip: never queued
        int cropped = 0;  // upright pictures cut to the target
        int covered = 0;  // dropped under a later opaque picture
        int opaque = 0;   // pictures drawn without blending
        // Target pixels the drawn commands wrote (blended or not), and of
        // those the ones whose picture texel was fully transparent: work
        // that shows nothing.
        int64_t pixelsWritten = 0;
        int64_t transparentPixels = 0;
    };

    // Does not own `renderer`; destroy every texture made through this
    // object (TextureCache::removeAllTextures) before destroying it.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // Loads picture files for the TextureCache onto this renderer.
    std::shared_ptr<SdlTextureLoader> getTextureLoader() const { return loader_; }

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void flush() override;
    // Shows the frame in the window (a no-op for an offscreen surface).
    void present();
    void clear(const Color4B& color) override;
    Size getTargetSize() const override;

    void fillRect(const AffineTransform& transform, const Size& size,
                  const Color4B& color) override;
    void drawTexture(const AffineTransform& transform, Texture* texture, const Rect& sourceRect,
                     const Size& size, const Color4B& colorAndOpacity,
                     BlendMode blend = BlendMode::Alpha) override;

    void pushClipRect(const Rect& rect) override;
    void pushUnclipped() override;
    void popClipRect() override;

    Texture* createRenderTarget(const Size& pixelSize) override;
    void setRenderTarget(Texture* target) override;
    Texture* getRenderTarget() const override { return target_; }
    Texture* createTexture(const Image& image) override;
    bool readPixels(const Rect& rect, Image& image) override;

    bool isContentLost(Texture* target) const override;

    // After SDL_RENDER_TARGETS_RESET (deviceLost false: what was drawn into
    // render targets is gone) or SDL_RENDER_DEVICE_RESET (true: every
    // texture is gone): pictures and text are made again from their files
    // and pixels, render targets blank and marked lost until their owners
    // draw them again. Scaled copies and the still layer go and are made
    // again as frames are drawn. The number of textures that could not be
    // made.
    int recoverFromReset(bool deviceLost);
    // A lost device, for hosts that replace the SDL renderer: frees every
    // texture's SDL texture now, before that renderer goes; then
    // setSdlRenderer(replacement) and recoverFromReset(true).
    void dropTextures();
    void setSdlRenderer(SDL_Renderer* renderer);

    const Stats& getStats() const { return stats_; }
    void resetStats() { stats_ = Stats(); }

    // The surface a software renderer draws into (the offscreen host's):
    // tinted, faded and additive copies of small pictures (particles) are
    // then blended into it here, as SDL would, at a fraction of the cost.
    // Null (the default) leaves all drawing to SDL.
    void setTargetSurface(SDL_Surface* surface);

    // Frees every scaled copy of a picture (below) and the still layer; the
    // backend's shut-down, before the textures outlive the renderer.
    void dropScaledCopies();
    // Bytes the scaled copies hold now.
    size_t getScaledCopyBytes() const { return scaledBytes_; }
    // Bytes the turned copies of small pictures hold now.
    size_t getTurnedCopyBytes() const { return turnedBytes_; }
    // The scaled and turned copies and the still layer.
    size_t getDerivedBytes() const override;
    void releaseScratch() override;
    // The scaled and turned copies and the still layer go, and the queues.
    size_t trimMemory() override;

    // On the software renderer a scaled picture costs several times an
    // unscaled one, blended many times: a part of a picture drawn at the
    // same size two frames running gets a copy at that size (made before
    // the next frame, from the same pieces the scaled draw would make), and
    // is drawn unscaled from then on. A copy not drawn for this many frames
    // goes; copies hold at most the budget (no new one past it): at 1920 x
    // 1080 the busiest scenes keep 30 to 55 MiB of them, the road most, and
    // with 32 MiB the road's frame costs half as much again. Only the
    // software renderer makes them; a GPU scales for free.
    static constexpr uint64_t kScaledCopyFrames = 120;
    static constexpr size_t kScaledCopyBudget = size_t{64} << 20;
    // Small pictures (particles) turn in steps of this many degrees: at the
    // tip of a 32-pixel spark half a step is under a pixel.
    static constexpr int kTurnStepDegrees = 3;

  private:
    struct Clip {
        SDL_Rect rect;
        bool empty;
        // Lifts the clips below it: the whole target shows.
        bool none = false;
    };
    // One queued draw.
    struct Command {
        enum class Kind : uint8_t { Clear, Fill, Copy, CopyEx, Geometry };
        Kind kind;
        bool clipped;  // `clip` applies
        bool covers;   // hides whatever lies wholly inside `bounds`
        SDL_RendererFlip flip;
        SDL_BlendMode blend;
        SDL_Color color;  // texture modulation, or the fill's colour
        SdlTextureHandle* texture;
        SDL_Rect source;
        SDL_FRect dest;
        double angle;
        SDL_Rect clip;
        SDL_Rect bounds;  // target pixels the draw may touch (within its clip)
        int firstVertex, vertexCount, firstIndex, indexCount;
        float transparent;  // the share of the drawn texels fully transparent
    };

    // Reads the current target's size into targetPixels_ (a new frame, a new
    // target), so that each draw need not ask SDL.
    void refreshTargetPixels();
    // The rectangle drawing may reach now: the target, within the clip. False
    // when nothing can be drawn.
    bool visibleArea(SDL_Rect& area, bool& clipped) const;
    // Whether (0, 0, size) mapped through `t` meets what may be drawn now.
    bool reachesVisibleArea(const AffineTransform& t, const Size& size) const;
    // Queues `command` if its `bounds` meet what may be drawn now.
    void queue(Command& command);
    // One quad of geometry: top-left, top-right, bottom-right, bottom-left.
    void queueQuad(SdlTextureHandle* texture, const SDL_Vertex (&vertices)[4], SDL_BlendMode blend);
    void executePending();
    void runCommands(std::vector<Command>& commands);
    void execute(const Command& command);
    bool drawsItself(const Command& command) const;
    static bool isSame(const Command& a, const Command& b);
    // A frame's still layer: what it begins with, as the last frame did,
    // drawn once (executePending, on the software renderer).
    void useStillLayer();
    void forgetStillLayer();
    void countWritten(const Command& command);
    // Asks for the target's pixels under `rect` ahead of drawing there.
    void prefetchTarget(const SDL_Rect& rect) const;
    void useTextureState(SdlTextureHandle* h, const SDL_Color& mod, SDL_BlendMode blend);

    // An upright draw of `src` (the picture's pixels) onto `upright`: its
    // pieces, from a scaled copy where there is one.
    void queueUpright(SdlTextureHandle* h, const SDL_Rect& src, const SDL_Rect& upright,
                      const Color4B& color, BlendMode blend);
    // Whether `pieces` (placed on a draw) cost more drawn apart than as one
    // piece over all of them, `whole`.
    static bool isWorthOneDraw(const std::vector<PlacedPiece>& pieces, bool plain,
                               PlacedPiece& whole);
    // One piece: `source` of the texture onto `dest`, cut to the target.
    void queuePiece(SdlTextureHandle* h, const SDL_Rect& source, const SDL_Rect& dest,
                    const Color4B& color, BlendMode blend, bool opaque, float transparent);
    // The copy of a small picture turned by `angle` degrees (clockwise, to
    // the nearest step) after the mirroring `flip`, made now if need be.
    TurnedCopy* turnedCopyFor(SdlTextureHandle* h, double angle, int flip);
    // Frees the turned copies of pictures not drawn turned for
    // kScaledCopyFrames (all of them: every picture's).
    void dropTurnedCopies(bool all);
    static size_t turnedBytes(const TurnedCopy& copy);
    // The pieces of `layout` within `src`, placed on a draw of w x h pixels.
    static void placePieces(const PictureLayout& layout, const SDL_Rect& src, int w, int h,
                            std::vector<PlacedPiece>& out);
    // The copy of `src` at w x h, or null (noting the draw towards one).
    ScaledCopy* scaledCopyFor(SdlTextureHandle* h, const SDL_Rect& src, int w, int hgt);
    bool fitsScaledCopy(int w, int h) const;
    void makeScaledCopies();
    void dropScaledCopies(bool all);
    // Everything made from pictures for drawing them faster, after a reset.
    void dropDerived();
    // A picture's pixels are about to go.
    void forget(SdlTextureHandle* h);
    void setDrawColor(const Color4B& color);

    SDL_Renderer* renderer_;
    std::shared_ptr<SdlTextureLoader> loader_;
    std::vector<Clip> clips_;
    Texture* target_ = nullptr;  // retained
    SDL_Color drawColor_{0, 0, 0, 0};
    bool drawColorKnown_ = false;

    SDL_Rect targetPixels_{0, 0, 0, 0};
    std::vector<Command> pending_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> covers_;     // scratch of runCommands
    std::vector<Command> shown_;       // the same: what is drawn, back to front
    std::vector<PlacedPiece> placed_;  // scratch of queueUpright
    Stats stats_;

    bool software_ = false;
    uint64_t frame_ = 0;
    std::vector<SdlTextureHandle*> wanted_;      // copies to make before the next frame
    std::vector<SdlTextureHandle*> copyOwners_;  // pictures with copies
    size_t scaledBytes_ = 0;
    std::vector<SdlTextureHandle*> turnOwners_;  // pictures with turned copies
    size_t turnedBytes_ = 0;

    static constexpr size_t kFewestStill = 3;  // the clear and two more
    std::vector<Command> previous_;            // the last frame's commands
    size_t lastSame_ = 0;
    size_t stillLength_ = 0;  // the commands the still layer stands for
    SDL_Rect stillSize_{0, 0, 0, 0};
    SdlTextureHandle stillHandle_;

    SDL_Surface* surface_ = nullptr;  // see setTargetSurface
    std::unique_ptr<BlendScratch> blendScratch_;
    bool sdlPending_ = false;  // SDL has draws not yet flushed
    bool aside_ = false;       // drawing into the still layer
};

}  // namespace engine::sdl
