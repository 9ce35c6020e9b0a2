#include "scenes/PersonChooseScene.h"

#include "engine/ui/Button.h"

PersonChooseScene* PersonChooseScene::create() {
    return createScene(new PersonChooseScene());
}

void PersonChooseScene::loadNodes() {
    // Nothing is chosen yet, so there is nowhere to move on to.
    nextButton->setVisible(false);
}

void PersonChooseScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
