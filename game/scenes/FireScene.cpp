#include "scenes/FireScene.h"

#include "engine/ui/Button.h"

FireScene* FireScene::create() {
    auto* scene = new FireScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void FireScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
