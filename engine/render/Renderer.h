// The drawing interface the scene graph talks to. Backends (the SDL renderer
// for windows and offscreen runs) implement it; the core never draws itself.
//
// Every transform handed to the renderer maps a node's content to the pixels
// of the current target (origin top-left, y down): the Director's base
// transform takes design units there. Clip rectangles are in the same target
// pixels, so a clip computed from a node's transform lines up with what that
// node draws.
#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace engine {

class Image;
class Texture;

// How a drawn picture combines with what is already there.
enum class BlendMode { Alpha, Additive };

// One picture of a batch: (0, 0, size) mapped through `transform`, drawn
// like drawTexture draws it.
struct TexturedQuad {
    AffineTransform transform;
    Size size;
    Color4B color;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // A frame on the current target: cleared to `clearColor`; endFrame()
    // executes what is pending (the host presents a window afterwards).
    virtual void beginFrame(const Color4B& clearColor) { (void)clearColor; }
    virtual void endFrame() {}
    // Executes all pending drawing now (reading pixels back, timing).
    virtual void flush() {}

    // Sets every pixel of the current target to `color`, clips and blending
    // aside (a fresh render target, a frame).
    virtual void clear(const Color4B& color) { (void)color; }

    // Pixel size of the current target.
    virtual Size getTargetSize() const { return Size(); }

    // Bytes of pixels the renderer keeps beside the textures it was given
    // (copies it made to draw them faster): memory the texture cache does
    // not see.
    virtual size_t getDerivedBytes() const { return 0; }
    // Frees what the busiest frames so far grew for their drawing (queues
    // of draws), at a scene change: the next scene grows its own.
    virtual void releaseScratch() {}
    // Frees what it keeps that can be made again as frames are drawn (its
    // copies of pictures, the queues of past frames), as a device short of
    // memory asks; the bytes of pixels freed.
    virtual size_t trimMemory() {
        releaseScratch();
        return 0;
    }

    // Fills the rectangle (0, 0, size) mapped through `transform`.
    virtual void fillRect(const AffineTransform& transform, const Size& size,
                          const Color4B& color) = 0;

    // Draws the `sourceRect` part of the texture (in pixels, origin at the
    // picture's top-left) stretched over (0, 0, size) mapped through
    // `transform`, with the picture's top edge at y = size.height; tinted by
    // the colour's rgb and faded by its alpha. Backends that show pictures
    // override it.
    virtual void drawTexture(const AffineTransform& transform, Texture* texture,
                             const Rect& sourceRect, const Size& size,
                             const Color4B& colorAndOpacity, BlendMode blend = BlendMode::Alpha) {
        (void)transform, (void)texture, (void)sourceRect, (void)size, (void)colorAndOpacity,
            (void)blend;
    }

    // Many pictures of one texture and blend (particles), in order: what
    // drawTexture would draw for each, in as few backend calls as it can.
    virtual void drawQuads(Texture* texture, const Rect& sourceRect, const TexturedQuad* quads,
                           size_t count, BlendMode blend) {
        for (size_t i = 0; i < count; ++i)
            drawTexture(quads[i].transform, texture, sourceRect, quads[i].size, quads[i].color,
                        blend);
    }

    // Restricts drawing to `rect` (target pixels) intersected with the clips
    // already pushed, until the matching popClipRect().
    virtual void pushClipRect(const Rect& rect) { (void)rect; }
    // Lifts every clip pushed so far, until the matching popClipRect(): what
    // is drawn meanwhile may cover the whole target.
    virtual void pushUnclipped() {}
    virtual void popClipRect() {}

    // A texture of the given pixel size that can be drawn into and then drawn
    // like any picture; null when the backend cannot make one.
    virtual Texture* createRenderTarget(const Size& pixelSize) {
        (void)pixelSize;
        return nullptr;
    }
    // Sends drawing to `target` (one made by createRenderTarget), or back to
    // the frame's target with null. Clipping applies to the frame's target.
    virtual void setRenderTarget(Texture* target) { (void)target; }
    virtual Texture* getRenderTarget() const { return nullptr; }
    // Whether what was drawn into a render target was lost with the device
    // (the GPU context went): it is blank until drawn again.
    virtual bool isContentLost(Texture* target) const {
        (void)target;
        return false;
    }

    // A picture made from RGBA pixels (text, generated pictures); null when
    // the backend shows no pictures.
    virtual Texture* createTexture(const Image& image) {
        (void)image;
        return nullptr;
    }
    // Reads `rect` (target pixels) of the current target into `image`, top
    // row first. False (and `image` untouched) when it cannot.
    virtual bool readPixels(const Rect& rect, Image& image) {
        (void)rect, (void)image;
        return false;
    }
};

}  // namespace engine
