#include "scenes/DropScene.h"

#include "engine/ui/Button.h"

DropScene* DropScene::create() {
    return createScene(new DropScene());
}

void DropScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void DropScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
