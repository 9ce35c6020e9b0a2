#include "ui/MyButton.h"

MyButton* MyButton::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled, engine::ui::TextureResType type) {
    auto* button = new MyButton();
    return engine::autoreleased(button, button->init(normal, pressed, disabled, type));
}

void MyButton::setTouchEnabled(bool enabled) {
    // The stock switch makes its listener with the widget's swallow setting.
    setSwallowTouches(false);
    engine::ui::Button::setTouchEnabled(enabled);
}
