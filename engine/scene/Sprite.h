// A node that shows a picture. Its anchor is its centre; its content size
// follows the picture it shows. Swapping the picture (setTexture) is how frame
// animations play.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    // An empty sprite: no picture, no size until given one.
    static Sprite* create();
    // Null when the picture cannot be loaded (the cache logs it).
    static Sprite* create(const std::string& file);
    // Null for a null texture.
    static Sprite* createWithTexture(Texture* texture);
    // Shows the `rect` part (pixels, from the picture's top-left) of the texture.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    // False when the picture cannot be loaded.
    bool initWithFile(const std::string& file);
    // For a sprite that must exist whatever the art (a draggable tool, a
    // puzzle piece): the picture, or when it cannot be loaded, a working
    // sprite without one, of size zero; the cache logs the missing path once.
    // False only when the node itself fails to initialise.
    bool initWithFileOrEmpty(const std::string& file);
    bool initWithTexture(Texture* texture);

    // Shows all of `texture` and takes its size; null shows nothing and
    // keeps the current size.
    void setTexture(Texture* texture);
    // False, keeping the current picture, when the file cannot be loaded.
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    // The part of the picture shown, in its pixels; takes the part's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

  protected:
    Sprite() = default;

    RefPtr<Texture> texture_;
    Rect textureRect_;
};

}  // namespace engine
