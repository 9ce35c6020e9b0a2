// The outfit choice, the first scene of a game: a strip of ten outfits
// scrolls sideways in a frame on the right, the firefighter model stands on
// the left, and a tap on an outfit dresses the model and records the choice.
// The next button appears with the first choice and leads to the vehicles.
#pragma once

#include "ui/ExtensionScene.h"

class PersonChooseScene : public ExtensionScene {
  public:
    static PersonChooseScene* create();

    void loadNodes() override;
    // Every outfit button's handler; the button's tag is the outfit.
    void onDressClick(engine::Ref* sender, engine::ui::TouchEventType type);
    // Outfit `number` (1 to 10) on the model, in place of the one worn.
    void onDress(int number);

    // The worn outfit is the content layer's child with this tag.
    static constexpr int kWornTag = 1;
    static constexpr int kOutfitCount = 10;

  protected:
    PersonChooseScene() = default;
};
