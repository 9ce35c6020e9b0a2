#include "scenes/VictoryScene.h"

#include "engine/ui/Button.h"

VictoryScene* VictoryScene::create() {
    return createScene(new VictoryScene());
}

void VictoryScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void VictoryScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
