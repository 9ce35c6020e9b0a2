/*
 * Cuts a picture into a grid of up to nine quads, so that a resize stretches the middle and spares
 * the corners. The two file-based factories look the texture up in the cache, then meet in
 * createWithTexture and initWithTexture. Initialisation stores the source rectangle first, because
 * the cap insets are measured against it. Drawing works the grid out afresh from the insets and
 * the content size on each call, so changing either needs no further step.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance().getTextureForFile(file);
    if (!texture)
        return nullptr;
    const Size& pixels = texture->getPixelSize();
    return createWithTexture(texture, Rect(0, 0, pixels.width, pixels.height), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& sourceRect,
                                   const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance().getTextureForFile(file);
    return texture ? createWithTexture(texture, sourceRect, capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture* texture, const Rect& sourceRect,
                                              const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return autoreleased(sprite, sprite->initWithTexture(texture, sourceRect, capInsets));
}

bool Scale9Sprite::initWithTexture(Texture* texture, const Rect& sourceRect,
                                   const Rect& capInsets) {
    if (!texture) {
        log("Scale9Sprite: no picture to show");
        return false;
    }
    if (!init())
        return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    texture_ = texture;
    const Size& pixels = texture->getPixelSize();
    Rect source = sourceRect;
    // An empty source rectangle selects the whole picture.
    if (source.size.width <= 0.0f || source.size.height <= 0.0f)
        source = Rect(0, 0, pixels.width, pixels.height);
    sourceRect_ = source;
    // Needs sourceRect_ already set: the insets are clamped to its size, and a zero size would
    // collapse them.
    setCapInsets(capInsets);
    setContentSize(source.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    float w = sourceRect_.size.width, h = sourceRect_.size.height;
    Rect insets = capInsets;
    // A 90 x 60 source without usable insets gets Rect(30, 20, 30, 20).
    if (insets.size.width <= 0.0f || insets.size.height <= 0.0f)
        insets = Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    // Insets reaching outside the source would cut cells of negative size.
    float x0 = std::clamp(insets.getMinX(), 0.0f, w), x1 = std::clamp(insets.getMaxX(), x0, w);
    // The far edge is clamped from the near one, so it can't fall before it. With h = 60, insets
    // running from -10 to 80 become 0 to 60.
    float y0 = std::clamp(insets.getMinY(), 0.0f, h), y1 = std::clamp(insets.getMaxY(), y0, h);
    capInsets_ = Rect(x0, y0, x1 - x0, y1 - y0);
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !texture_)
        return;
    const Rect& s = sourceRect_;
    const Rect& c = capInsets_;
    // Source columns and rows (pixels, rows from the top).
    float srcX[4] = {s.getMinX(), s.getMinX() + c.getMinX(), s.getMinX() + c.getMaxX(),
                     s.getMaxX()};
    float srcY[4] = {s.getMinY(), s.getMinY() + c.getMinY(), s.getMinY() + c.getMaxY(),
                     s.getMaxY()};
    float left = srcX[1] - srcX[0], right = srcX[3] - srcX[2];
    float top = srcY[1] - srcY[0], bottom = srcY[3] - srcY[2];
    float width = contentSize_.width, height = contentSize_.height;
    // With left and right 20 each and a width of 30, fx is 0.75: the columns fall at 0, 15, 15 and
    // 30, and the empty middle one is skipped below. The second test prevents a division by zero.
    float fx = left + right > width && left + right > 0.0f ? width / (left + right) : 1.0f;
    float fy = top + bottom > height && top + bottom > 0.0f ? height / (top + bottom) : 1.0f;
    // Destination columns from the left and rows from the bottom (y up).
    float dstX[4] = {0.0f, left * fx, width - right * fx, width};
    // These values fall while srcY rises, which pairs the picture's top row with the node's top.
    // Height 100, top 20 and bottom 10 give 100, 80, 10, 0.
    float dstY[4] = {height, height - top * fy, bottom * fy, 0.0f};

    Color4B color{color_.r, color_.g, color_.b, getDisplayedOpacity()};
    for (int row = 0; row < 3; ++row) {
        float dh = dstY[row] - dstY[row + 1];
        float sh = srcY[row + 1] - srcY[row];
        if (dh <= 0.0f || sh <= 0.0f)
            continue;
        for (int col = 0; col < 3; ++col) {
            float dw = dstX[col + 1] - dstX[col];
            float sw = srcX[col + 1] - srcX[col];
            if (dw <= 0.0f || sw <= 0.0f)
                continue;
            // Moves the origin to the cell's lower-left corner; dstY[row + 1] is the row's lower
            // edge.
            AffineTransform cell =
                transform.concat(AffineTransform::translation(dstX[col], dstY[row + 1]));
            renderer->drawTexture(cell, texture_.get(), Rect(srcX[col], srcY[row], sw, sh),
                                  Size(dw, dh), color);
        }
    }
}

}  // namespace engine
