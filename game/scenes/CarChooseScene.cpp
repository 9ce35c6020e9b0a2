#include "scenes/CarChooseScene.h"

#include "engine/ui/Button.h"

CarChooseScene* CarChooseScene::create() {
    return createScene(new CarChooseScene());
}

void CarChooseScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void CarChooseScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
