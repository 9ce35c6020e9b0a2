#include "scenes/DropScene.h"

#include "engine/ui/Button.h"

DropScene* DropScene::create() {
    auto* scene = new DropScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void DropScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
