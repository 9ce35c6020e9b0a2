#include "scenes/CarChooseScene.h"

#include "engine/ui/Button.h"

CarChooseScene* CarChooseScene::create() {
    auto* scene = new CarChooseScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void CarChooseScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
