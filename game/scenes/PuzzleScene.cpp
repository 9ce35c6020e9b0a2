#include "scenes/PuzzleScene.h"

#include "engine/ui/Button.h"

PuzzleScene* PuzzleScene::create() {
    auto* scene = new PuzzleScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void PuzzleScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
