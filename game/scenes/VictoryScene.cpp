#include "scenes/VictoryScene.h"

#include "engine/ui/Button.h"

VictoryScene* VictoryScene::create() {
    auto* scene = new VictoryScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void VictoryScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
