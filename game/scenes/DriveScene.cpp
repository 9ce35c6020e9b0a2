#include "scenes/DriveScene.h"

#include "engine/ui/Button.h"

DriveScene* DriveScene::create() {
    return createScene(new DriveScene());
}

void DriveScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void DriveScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
