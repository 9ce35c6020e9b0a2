#include "scenes/LoadingScene.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "jni/utils/ZuSystemFunction.h"

LoadingScene* LoadingScene::create() {
    return createScene(new LoadingScene());
}

void LoadingScene::loadNodes() {
    hideBaseButtons();
    background = addBackground("loadingbg.png");
    if (background) {
        background->setName("loadingPicture");
        // It grows to where it covers the screen.
        fullScale = background->getScale();
        background->setScale(0.0f);
    }
}

void LoadingScene::onEnterTransitionDidFinish() {
    ExtensionScene::onEnterTransitionDidFinish();
    if (background)
        background->runAction(engine::ScaleTo::create(0.5f, fullScale));
    scheduleOnce(&LoadingScene::loadingCallBack, 3.0f);
}

void LoadingScene::loadingCallBack(float /*elapsed*/) {
    // Answering YES to the start-over question may have sent the game home
    // already; a second home scene must not follow it in.
    if (goToNextScene())
        ZuSystemFunction().showNewsBlast();
}
