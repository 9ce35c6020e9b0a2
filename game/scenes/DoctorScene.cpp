#include "scenes/DoctorScene.h"

#include "engine/ui/Button.h"

DoctorScene* DoctorScene::create() {
    return createScene(new DoctorScene());
}

void DoctorScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setEnabled(false);
}

void DoctorScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
