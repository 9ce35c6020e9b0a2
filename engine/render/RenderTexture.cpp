/*
 * Redirects the renderer into an off-screen texture and back again. From begin() to end(),
 * drawing_ is true and previousTarget_ remembers where drawing went before; clear() and visit() do
 * nothing outside that span. A texture_ is set only when renderer_ is, so testing texture_ or
 * drawing_ is enough before using the renderer. Reading back opens such a span for itself when
 * none is open, and saving goes through that read-back.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad size %d x %d", width, height);
        return nullptr;
    }
    // Its texture and every read-back are as large as a picture may be, no
    // larger: a window of extreme shape would otherwise ask for gigabytes.
    if (!isImageSizeAccepted(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        log("RenderTexture: %d x %d is larger than a picture may be", width, height);
        return nullptr;
    }
    auto* rt = new RenderTexture();
    rt->width_ = width;
    rt->height_ = height;
    rt->renderer_ = Director::getInstance()->getRenderer();
    if (rt->renderer_) {
        rt->texture_ = rt->renderer_->createRenderTarget(
            Size(static_cast<float>(width), static_cast<float>(height)));
    }
    if (rt->texture_) {
        rt->texture_->retain();
        // A first empty pass gives the new target transparent pixels and leaves the renderer on
        // the target it had before.
        rt->beginWithClear(Color4B{0, 0, 0, 0});
        rt->end();
    } else {
        static bool reported = false;
        if (!reported) {
            reported = true;
            log("RenderTexture: no renderer to draw with; render textures stay empty");
        }
    }
    return autoreleased(rt);
}

RenderTexture::~RenderTexture() {
    // An open pass is ended first, so the renderer is back on its previous target before this
    // texture is released.
    if (drawing_)
        end();
    if (texture_)
        texture_->release();
}

bool RenderTexture::isContentLost() const {
    return texture_ && renderer_ && renderer_->isContentLost(texture_);
}

void RenderTexture::begin() {
    if (!texture_ || drawing_)
        return;
    // Saved so that passes nest: with A open, B's begin() saves A and B's end() returns to it.
    // Nested passes must therefore end in reverse order.
    previousTarget_ = renderer_->getRenderTarget();
    renderer_->setRenderTarget(texture_);
    drawing_ = true;
}

void RenderTexture::beginWithClear(const Color4B& color) {
    begin();
    clear(color);
}

void RenderTexture::clear(const Color4B& color) {
    if (drawing_)
        renderer_->clear(color);
}

void RenderTexture::visit(Node* node) {
    if (!drawing_ || !node)
        return;
    // Design units are pixels here; y goes up like a scene's.
    AffineTransform toPixels{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(height_)};
    // With a height of 256, y = 0 lands on 256, the bottom edge, and y = 256 on 0, the top.
    node->visit(renderer_, toPixels);
}

void RenderTexture::end() {
    if (!drawing_)
        return;
    // Pending draws must run while this texture is still the target; after the switch they would
    // land in the previous one.
    renderer_->flush();
    renderer_->setRenderTarget(previousTarget_);
    previousTarget_ = nullptr;
    drawing_ = false;
}

void RenderTexture::draw(std::initializer_list<Node*> nodes) {
    begin();
    for (Node* node : nodes)
        visit(node);
    end();
}

Image* RenderTexture::newImage() {
    if (!texture_)
        return Image::create(width_, height_);
    // Not cleared first: the read-back fills every pixel.
    Image* image = Image::create();
    // A pass the caller had open stays open after the read-back; only one begun here is ended
    // here.
    bool wasDrawing = drawing_;
    begin();
    Rect all(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    if (!renderer_->readPixels(all, *image)) {
        log("RenderTexture: cannot read the picture back");
        // A failed readPixels() leaves the image untouched, so it gets its size here.
        image->initWithSize(width_, height_);
    }
    if (!wasDrawing)
        end();
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGB) {
    if (fileName.empty()) {
        log("RenderTexture: no file name to save to");
        return false;
    }
    std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    return newImage()->saveToFile(path, isRGB);
}

}  // namespace engine
