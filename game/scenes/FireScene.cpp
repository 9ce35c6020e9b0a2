#include "scenes/FireScene.h"

#include "engine/ui/Button.h"

FireScene* FireScene::create() {
    return createScene(new FireScene());
}

void FireScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void FireScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
