#include "scenes/DriveScene.h"

#include "engine/ui/Button.h"

DriveScene* DriveScene::create() {
    auto* scene = new DriveScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void DriveScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
