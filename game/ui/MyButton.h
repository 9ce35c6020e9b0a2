// An image button that lets its touches through: a swipe that starts on it
// still reaches every listener below, so the vehicles on the choice pages can
// be swiped past. The button sees its own press all the same and its owner
// decides whether the touch was a tap.
#pragma once

#include <string>

#include "engine/ui/Button.h"

class MyButton : public engine::ui::Button {
  public:
    // Null when the button cannot be initialised.
    static MyButton* create(const std::string& normal, const std::string& pressed,
                            const std::string& disabled,
                            engine::ui::TextureResType type = engine::ui::TextureResType::Local);

    // The stock switch with a listener that never swallows.
    void setTouchEnabled(bool enabled) override;

  protected:
    MyButton() = default;
};
