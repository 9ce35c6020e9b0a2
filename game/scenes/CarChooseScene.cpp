/*
 * Builds two pages of vehicle buttons and turns one touch on them into the player's choice.
 * loadNodes opens on the second page, and the entry hook then runs scrollPage and unlockPage as
 * timed steps on the page view. Each button reports to onCarChoose, which sorts taps from swipes
 * and passes a real choice to choose. From there the flow runs through carChooseAnim to
 * carAnimEnd, which brings up the next button. The flag pageBusy ties these steps together: it
 * holds back touches during the hint and again after a vehicle is taken.
 */
#include "scenes/CarChooseScene.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "sound/MySoundUtil.h"
#include "ui/MyButton.h"
#include "ui/PageViewET.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

// The vehicles stand on this line of the page, 275 apart.
constexpr float kCarY = 301.0f;
constexpr float kCarSpacing = 275.0f;
// Slots count from 1, so the three centres are 275 * 1 - 40 = 235, then 510 and 785, before the
// scale k is applied.
constexpr float kCarOffset = 40.0f;

}  // namespace

CarChooseScene* CarChooseScene::create() {
    return createScene(new CarChooseScene());
}

void CarChooseScene::loadNodes() {
    const float k = contentSizeScaleRate();

    // Stays hidden until carAnimEnd, so the player can't go on before gameData.car has been set.
    showNextButton(false);

    addBackground("car_choose/bg.png");

    pageView = PageViewET::create();
    pageView->setName("pageView");
    pageView->setContentSize(engine::Director::getInstance()->getVisibleSize());
    const engine::Size pageSize = pageView->getContentSize();
    for (int page = 0; page < 2; ++page) {
        auto* container = engine::ui::Layout::create();
        container->setContentSize(pageSize);
        // The vehicles are placed on the page's picture; without it they
        // stand where it would have been.
        engine::Sprite* pageBackground = Utils::getUISprite("car_choose/selectbg_ipad.png");
        if (!pageBackground) {
            pageBackground = engine::Sprite::create();
            pageBackground->setContentSize(
                engine::Size(design_size.width * k, design_size.height * k));
        }
        pageBackground->setPosition(engine::Point(pageSize.width / 2.0f, pageSize.height / 2.0f));
        container->addChild(pageBackground);
        pageView->addPage(container);
        for (int slot = 1; slot <= kCarsPerPage; ++slot) {
            // Numbers run on from page to page: page 1, slot 2 gives 1 * 3 + 2 = 5. The picture's
            // name, the tag and the node name are all built from this number.
            int number = page * kCarsPerPage + slot;
            std::string picture =
                Utils::getUIFilePath(numberedName("car_choose/car_%d.png", number).c_str());
            MyButton* button =
                MyButton::create(picture, picture, picture, engine::ui::TextureResType::Local);
            button->setPosition(engine::Point(
                (kCarSpacing * static_cast<float>(slot) - kCarOffset) * k, kCarY * k));
            // The button hangs on the background, not on the page, so its position counts in the
            // background's space. choose and carChooseAnim rely on this when they place the large
            // picture beside it.
            pageBackground->addChild(button);
            button->addTouchEventListener(this, &CarChooseScene::onCarChoose);
            button->setTag(number);
            button->setName("car_" + std::to_string(number));
        }
    }
    // Index 1 is the second page; the hint needs this start, as scrollPage glides to page 0.
    pageView->setCurrentPageIndex(1);

    addChildToUILayer(pageView);
    loadBanner();
}

void CarChooseScene::onEnterTransitionDidFinish() {
    ExtensionScene::onEnterTransitionDidFinish();
    // Set before the sequence starts. Touches stay locked for the wait and the whole glide, 0.2 +
    // 1.0 = 1.2 seconds, until unlockPage runs.
    pageBusy = true;
    pageView->runAction(
        engine::Sequence::create(engine::DelayTime::create(kHintDelay),
                                 engine::CallFunc::create(this, &CarChooseScene::scrollPage),
                                 engine::DelayTime::create(kHintSeconds),
                                 engine::CallFunc::create(this, &CarChooseScene::unlockPage)));
}

void CarChooseScene::scrollPage() {
    pageView->scrollToPageByDuration(0, kHintSeconds);
}

void CarChooseScene::unlockPage() {
    pageBusy = false;
}

void CarChooseScene::onCarChoose(engine::Ref* sender, engine::ui::TouchEventType type) {
    // While busy, no event is recorded, not even Began or Moved. A touch that starts in the hint
    // and ends after it therefore arrives at Ended with an old start time.
    if (pageBusy)
        return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    switch (type) {
        case engine::ui::TouchEventType::Began:
            touchStartTime = Utils::getCurrentTime();
            break;
        case engine::ui::TouchEventType::Moved:
            touchMoved = true;
            break;
        case engine::ui::TouchEventType::Ended:
        case engine::ui::TouchEventType::Cancelled: {
            // The distance between the readings, whichever came first: a
            // touch begun in the hint left the start of an earlier one (or
            // none), which may lie ahead once the clock has wrapped. In 64
            // bits, where the distance of -2^31 has a size.
            const int64_t elapsed = std::llabs(static_cast<int64_t>(
                Utils::millisBetween(touchStartTime, Utils::getCurrentTime())));
            // A swipe that the pages took over was a look at the other page,
            // not a choice of the vehicle it happened to start on.
            bool swiped = button && button->isPressCancelled();
            // A touch that never moved chooses whatever its length. One that moved needs more than
            // 30 ms: at 30 it is dropped, at 31 it counts.
            bool chosen = !swiped && (!touchMoved || elapsed > kTapMillis);
            // Cleared at the end of every handled touch, chosen or not, so that one touch's
            // movement doesn't count against the next.
            touchMoved = false;
            if (chosen && button)
                choose(button);
            break;
        }
    }
}

void CarChooseScene::choose(engine::ui::Widget* button) {
    MySoundUtil::getInstance()->playSound("Sounds/4.magnifier.mp3");
    // Tags run from 1 to 6 but the stored vehicle from 0 to 5, so the picture's name below adds
    // the 1 back.
    gameData.car = button->getTag() - 1;
    button->setVisible(false);
    button->setTouchEnabled(false);
    engine::Sprite* large =
        Utils::getUISprite(numberedName("car_choose/large_car_%d.png", gameData.car + 1).c_str());
    // An empty sprite stands in for a missing picture, because the animation must still run: its
    // last step is what shows the next button.
    if (!large)
        large = engine::Sprite::create();
    large->setName("largeCar");
    // The large picture gets the same parent as the button, so the button's position can be taken
    // over unchanged. It starts there at half size.
    large->setPosition(button->getPosition());
    large->setScale(0.5f);
    button->getParent()->addChild(large);
    carChooseAnim(large);
    // For good: one vehicle per visit.
    pageBusy = true;
}

void CarChooseScene::carChooseAnim(engine::Sprite* sprite) {
    const float k = contentSizeScaleRate();
    // Lifts the picture above the other vehicles, which it may cross on its way to the middle.
    sprite->setLocalZOrder(kLargeCarZ);
    // The height is the buttons' own kCarY, so the picture moves only sideways while it grows from
    // 0.5 to full size. Both actions last kGrowSeconds and end together.
    engine::Point middle(design_size.width / 2.0f * k, kCarY * k);
    sprite->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(kGrowSeconds, middle),
                                                       engine::ScaleTo::create(kGrowSeconds, 1.0f)),
                                 engine::CallFunc::create(this, &CarChooseScene::carAnimEnd)));
}

void CarChooseScene::carAnimEnd() {
    showNextButton(true);
}
