#include "scenes/PuzzleScene.h"

#include "engine/ui/Button.h"

PuzzleScene* PuzzleScene::create() {
    return createScene(new PuzzleScene());
}

void PuzzleScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void PuzzleScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
