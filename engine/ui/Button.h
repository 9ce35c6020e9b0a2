// An image button: a normal, a pressed and a disabled picture, drawn through
// child sprites. Its content size follows the normal picture unless it is
// given a size of its own; a button without pictures and with a size catches
// touches over that area. Its hit area is its box, or a size of its own
// centred on it, larger than the pictures (or smaller) while they keep their
// size and their pressed and disabled looks.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// Where a picture comes from. Sprite sheets are not loaded by this engine, so
// a sheet frame name is looked up as a file.
enum class TextureResType : int { Local = 0, Plist = 1 };

class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::Local);
    bool init() override;
    // A missing picture leaves its state without one; the button still works.
    virtual bool init(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);

    // While pressed the pictures are drawn a little larger.
    void setPressedActionEnabled(bool enabled);
    static constexpr float kPressedZoom = 1.1f;

    // True (the default): the content size is the normal picture's. False:
    // the size last given to setContentSize, the pictures stretched over it.
    void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(const Size& size) override;

    // The area that takes touches, centred on the button; a zero size (the
    // default) is the button's box.
    void setHitSize(const Size& size) { hitSize_ = size; }
    const Size& getHitSize() const { return hitSize_; }
    bool hitTest(const Point& worldPoint) const override;

    // The sprites that show each state; they may show no picture.
    Sprite* getNormalRenderer() const { return normal_; }
    Sprite* getPressedRenderer() const { return pressed_; }

  protected:
    Button() = default;

    void onPressStateChanged() override;

  private:
    void loadInto(Sprite* sprite, const std::string& file, TextureResType type);
    void updateSize();
    void placeRenderers();

    Node* pictures_ = nullptr;  // child holding the three sprites; zoomed while pressed
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Size customSize_;
    Size hitSize_;
    bool ignoreSize_ = true;
    bool pressedActionEnabled_ = false;
};

}  // namespace engine::ui
