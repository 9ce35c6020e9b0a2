// A nine-slice picture: the cap insets cut the source rectangle into a 3 x 3
// grid; drawn at any preferred size, the four corners keep their pixel size,
// the edges stretch along their own side only and the centre both ways. When
// the preferred size is smaller than the corners together, the corners shrink
// in proportion rather than overlap.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    // `capInsets` is the centre cell of the grid, in pixels relative to the
    // source rectangle's top-left; an empty one takes the middle third. The
    // preferred size starts as the source rectangle's size. Null when the
    // picture cannot be loaded (the cache logs it).
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* create(const std::string& file, const Rect& sourceRect,
                                const Rect& capInsets);
    static Scale9Sprite* createWithTexture(Texture* texture, const Rect& sourceRect,
                                           const Rect& capInsets);

    bool initWithTexture(Texture* texture, const Rect& sourceRect, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    // The source rectangle's size.
    Size getOriginalSize() const { return sourceRect_.size; }
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

  protected:
    Scale9Sprite() = default;

    RefPtr<Texture> texture_;
    Rect sourceRect_;
    Rect capInsets_;
};

}  // namespace engine
