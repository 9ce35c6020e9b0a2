#include "scenes/DoctorScene.h"

#include "engine/ui/Button.h"

DoctorScene* DoctorScene::create() {
    auto* scene = new DoctorScene();
    scene->nextButton->setVisible(false);
    scene->nextButton->setEnabled(false);
    scene->autorelease();
    return scene;
}

void DoctorScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType /*type*/) {}
