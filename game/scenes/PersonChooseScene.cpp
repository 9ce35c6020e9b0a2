#include "scenes/PersonChooseScene.h"

#include "engine/ui/Button.h"

PersonChooseScene* PersonChooseScene::create() {
    auto* scene = new PersonChooseScene();
    // Nothing is chosen yet, so there is nowhere to move on to.
    scene->nextButton->setVisible(false);
    scene->autorelease();
    return scene;
}

void PersonChooseScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
