/*
 * Shows one of three sprites according to the widget's state and keeps the button's size, layout
 * and touch area in step with them. Loading pictures, setting a size or switching the size mode
 * leads to updateSize, which settles the content size and then has placeRenderers fit the sprites
 * to it. State changes go through onPressStateChanged, which touches only visibility and zoom.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

namespace {
// Tests the texture, not the size: a sprite whose picture was cleared keeps its old size.
bool hasPicture(const Sprite* sprite) {
    return sprite && sprite->getTexture();
}
}  // namespace

Button* Button::create() {
    auto* button = new Button();
    return autoreleased(button, button->init());
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    auto* button = new Button();
    return autoreleased(button, button->init(normal, pressed, disabled, type));
}

bool Button::init() {
    return init("", "", "", TextureResType::Local);
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled, TextureResType type) {
    if (!Widget::init())
        return false;
    // Built once, so a repeated init reuses the same nodes and only reloads the pictures.
    if (!pictures_) {
        pictures_ = Node::create();
        normal_ = Sprite::create();
        pressed_ = Sprite::create();
        disabled_ = Sprite::create();
        for (Sprite* sprite : {normal_, pressed_, disabled_}) {
            sprite->setAnchorPoint(Point(0.5f, 0.5f));
            pictures_->addChild(sprite);
        }
        addChild(pictures_, -1);
    }
    loadTextures(normal, pressed, disabled, type);
    setTouchEnabled(true);
    return true;
}

// A failed load leaves the sprite's old picture in place, so it is cleared explicitly. The cast
// picks the texture overload, as a bare nullptr would also match the string one.
void Button::loadInto(Sprite* sprite, const std::string& file, TextureResType type) {
    if (type == TextureResType::Plist) {
        static bool told = false;
        if (!told) {
            log("Button: sprite sheets are not loaded; frame names are read as files");
            told = true;
        }
    }
    // No picture for an empty name; the texture cache logs a file that fails.
    if (file.empty() || !sprite->setTexture(file))
        sprite->setTexture(static_cast<Texture*>(nullptr));
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadInto(normal_, normal, type);
    loadInto(pressed_, pressed, type);
    loadInto(disabled_, disabled, type);
    // Both calls wait for all three loads: the layout reads every sprite's size, and the choice of
    // sprite depends on which have pictures.
    updateSize();
    onPressStateChanged();
}

bool Button::hitTest(const Point& worldPoint) const {
    if (hitSize_.width <= 0.0f || hitSize_.height <= 0.0f)
        return Widget::hitTest(worldPoint);
    const Point local = convertToNodeSpace(worldPoint);
    // With a 100 x 40 button and a 140 x 60 hit size, the area starts at (-20, -10) and ends at
    // (120, 50).
    return Rect((contentSize_.width - hitSize_.width) / 2.0f,
                (contentSize_.height - hitSize_.height) / 2.0f, hitSize_.width, hitSize_.height)
        .containsPoint(local);
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    onPressStateChanged();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    updateSize();
}

void Button::setContentSize(const Size& size) {
    // Remembered even while the normal picture sets the size, and applied once that mode is turned
    // off.
    customSize_ = size;
    updateSize();
}

void Button::updateSize() {
    // The normal picture decides, unless the button has a size of its own or
    // has no picture to take one from.
    Size size = customSize_;
    if (ignoreSize_ && hasPicture(normal_))
        size = normal_->getContentSize();
    // The qualified call matters: the override would call updateSize again without end.
    Widget::setContentSize(size);
    placeRenderers();
}

void Button::placeRenderers() {
    if (!pictures_)
        return;
    Point centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    pictures_->setPosition(centre);
    for (Sprite* sprite : {normal_, pressed_, disabled_}) {
        sprite->setPosition(Point(0.0f, 0.0f));
        const Size& picture = sprite->getContentSize();
        // A 100 x 50 picture on a 200 x 50 button gets scales 2 and 1. Zero-sized pictures are
        // kept out of the division.
        bool stretch =
            !ignoreSize_ && hasPicture(sprite) && picture.width > 0.0f && picture.height > 0.0f;
        if (stretch)
            sprite->setScale(contentSize_.width / picture.width,
                             contentSize_.height / picture.height);
        else
            sprite->setScale(1.0f);
    }
}

void Button::onPressStateChanged() {
    if (!pictures_)
        return;
    // The normal sprite is the fallback when the state's own picture is absent.
    Sprite* shown = normal_;
    if (!isEnabled() && hasPicture(disabled_))
        shown = disabled_;
    else if (isEnabled() && isHighlighted() && hasPicture(pressed_))
        shown = pressed_;
    for (Sprite* sprite : {normal_, pressed_, disabled_})
        sprite->setVisible(sprite == shown);
    bool zoomed = pressedActionEnabled_ && isEnabled() && isHighlighted();
    // Zooming the parent node leaves each sprite's stretch intact: 2 becomes 2.2 on screen.
    pictures_->setScale(zoomed ? kPressedZoom : 1.0f);
}

}  // namespace engine::ui
