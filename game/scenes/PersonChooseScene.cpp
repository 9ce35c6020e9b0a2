#include "scenes/PersonChooseScene.h"

#include <string>

#include "app/GameGlobals.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "sound/MySoundUtil.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

std::string clothesPicture(int number) {
    return numberedName("person_choose/clothes_%d.png", number);
}

// The model stands at this design point, moved by half the screen's margin;
// an outfit is drawn one unit left of and two below it (its picture makes
// up for that).
constexpr float kModelX = 189.0f;
constexpr float kModelY = 378.0f;
constexpr float kWornX = 188.0f;
constexpr float kWornY = 376.0f;

// The strip inside its frame, from the frame's lower-left corner.
constexpr float kStripX = 65.0f;
constexpr float kStripY = 40.0f;
constexpr float kStripWidth = 606.0f;
constexpr float kStripHeight = 560.0f;
constexpr float kStripMargin = 10.0f;

}  // namespace

PersonChooseScene* PersonChooseScene::create() {
    return createScene(new PersonChooseScene());
}

void PersonChooseScene::loadNodes() {
    const float k = contentSizeScaleRate();

    // Nothing is chosen yet, so there is nowhere to move on to.
    showNextButton(false);

    addBackground("person_choose/bg_ipad.jpg");

    if (engine::Sprite* model = Utils::getUISprite("person_choose/model.png")) {
        model->setName("model");
        model->setPosition(engine::Point((blankArea_width / 2.0f + kModelX) * k, kModelY * k));
        addChildToContentLayer(model);
    }

    // The strip hangs in the frame; without the frame's picture it still
    // hangs where the frame would be.
    engine::Sprite* frame = Utils::getUISprite("person_choose/kuang.jpg");
    if (!frame)
        frame = engine::Sprite::create();
    frame->setName("clothesFrame");
    frame->setPosition(ccpUI(695, 369, PaddingRight, PaddingCenterY));
    addChildToUILayer(frame);

    auto* strip = engine::ui::ListView::create();
    strip->setName("clothesList");
    for (int number = 1; number <= kOutfitCount; ++number) {
        std::string picture = Utils::getUIFilePath(clothesPicture(number).c_str());
        auto* button = engine::ui::Button::create(picture, picture, picture,
                                                  engine::ui::TextureResType::Local);
        strip->pushBackCustomItem(button);
        button->setPressedActionEnabled(false);
        button->setTag(number);
        button->setName("clothes_" + std::to_string(number));
        button->addTouchEventListener(this, &PersonChooseScene::onDressClick);
    }
    strip->setItemsMargin(kStripMargin);
    strip->setDirection(engine::ui::ScrollDirection::Horizontal);
    strip->setGravity(engine::ui::ListView::Gravity::CentreVertical);
    strip->setContentSize(engine::Size(kStripWidth, kStripHeight));
    strip->setPosition(engine::Point(kStripX * k, kStripY * k));
    frame->addChild(strip);

    loadBanner();
}

void PersonChooseScene::onDressClick(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended)
        return;
    showNextButton(true);
    if (auto* button = dynamic_cast<engine::Node*>(sender))
        onDress(button->getTag());
}

void PersonChooseScene::onDress(int number) {
    const float k = contentSizeScaleRate();
    MySoundUtil::getInstance()->playSound("Sounds/7.choose1.mp3");
    contentLayer->removeChildByTag(kWornTag, true);
    if (engine::Sprite* worn = Utils::getUISprite(clothesPicture(number).c_str())) {
        worn->setName("outfit");
        worn->setPosition(engine::Point((blankArea_width / 2.0f + kWornX) * k, kWornY * k));
        worn->setTag(kWornTag);
        addChildToContentLayer(worn);
    }
    gameData.clothes = number;
}
