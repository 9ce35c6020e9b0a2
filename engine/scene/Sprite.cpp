/*
 * Shows a texture, or a part of one, as a single quad. The factories that take a picture go
 * through initWithFile or initWithTexture to setTexture, which resets both the shown part and the
 * content size. Drawing then combines these with the node's colour and displayed opacity.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return autoreleased(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return autoreleased(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    return autoreleased(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* sprite = createWithTexture(texture);
    // The part is chosen after the texture, since setTexture selects the whole picture again.
    if (sprite)
        sprite->setTextureRect(rect);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The cache has logged the failure already.
    Texture* texture = TextureCache::getInstance().getTextureForFile(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFileOrEmpty(const std::string& file) {
    if (!init())
        return false;
    // A null result is passed on deliberately: the sprite stays valid, with no texture and its
    // size unchanged.
    setTexture(TextureCache::getInstance().getTextureForFile(file));
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        log("Sprite: no picture to show");
        return false;
    }
    if (!init())
        return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    if (texture) {
        const Size& pixels = texture->getPixelSize();
        textureRect_ = Rect(0, 0, pixels.width, pixels.height);
        setContentSize(pixels);
    }
}

// Call this after setTexture, not before. The rectangle is stored as given, without a check
// against the texture's bounds.
void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

bool Sprite::setTexture(const std::string& file) {
    Texture* texture = TextureCache::getInstance().getTextureForFile(file);
    // Checked before the pointer overload is called, because that one would drop the current
    // picture on null.
    if (!texture)
        return false;
    setTexture(texture);
    return true;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !texture_)
        return;
    Color4B color{color_.r, color_.g, color_.b, getDisplayedOpacity()};
    // The part is drawn at contentSize_, so a later setContentSize stretches it: a 50 x 50 part in
    // a 100 x 50 node appears twice as wide.
    renderer->drawTexture(transform, texture_.get(), textureRect_, contentSize_, color);
}

}  // namespace engine
