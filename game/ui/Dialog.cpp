#include "ui/Dialog.h"

#include <algorithm>

#include "app/Constants.h"
#include "app/GameGlobals.h"
#include "app/GameManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "ui/DialogCallback.h"
#include "utils/Utils.h"

namespace {

// The frame keeps this size whatever size the dialog is given.
const engine::Size kFrameSize(650.0f, 400.0f);
constexpr engine::Color3B kTextColor{255, 255, 218};

float textSize(float normal) {
    return resourceType == 1 ? normal * 2.0f : normal;
}

}  // namespace

Dialog* Dialog::open(engine::Node* scene, DialogFuncType code, const char* content,
                     const char* positive, const char* negative, DialogCallback* callback) {
    // Above every layer of a scene.
    constexpr int kDialogZ = 9999;
    Dialog* dialog = create(engine::Size(650, 400),
                            reinterpret_cast<void*>(static_cast<intptr_t>(code)), negative ? 2 : 1);
    if (!dialog || !scene)
        return nullptr;
    dialog->setContentText(content);
    dialog->setPositiveBtnText(positive);
    if (negative)
        dialog->setNegativeBtnText(negative);
    dialog->setCallback(callback);
    scene->addChild(dialog, kDialogZ);
    return dialog;
}

Dialog* Dialog::create(engine::Size size, void* userData, int buttonCount) {
    GameManager* manager = GameManager::getInstance();
    if (manager->getDialogIsShowing() || manager->getDialogIsClosing())
        return nullptr;
    // A question on a scene that is being left could never be answered,
    // and its pause would hold the slide to the next scene for good.
    engine::Director* director = engine::Director::getInstance();
    if (director->hasPendingScene() || director->isInTransition())
        return nullptr;
    auto* dialog = new Dialog();
    dialog->buttonCount = buttonCount;
    dialog->size = size;
    dialog->userData = userData;
    return engine::autoreleased(dialog, dialog->initDialog());
}

bool Dialog::initDialog() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B{0, 0, 0, 150}, visible.width, visible.height))
        return false;

    panel = engine::LayerColor::create(engine::Color4B{100, 0, 0, 0}, size.width, size.height);
    panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    panel->setScale(0.1f);
    addChild(panel);

    engine::Node* frame = engine::Scale9Sprite::create(
        "UI/dialog/dialog_bg.png", engine::Rect(0, 0, 150, 150), engine::Rect(50, 50, 50, 50));
    if (frame) {
        static_cast<engine::Scale9Sprite*>(frame)->setPreferredSize(kFrameSize);
    } else {
        // Without its picture the dialog still works: an empty frame of the same size.
        frame = engine::Node::create();
    }
    frame->setContentSize(kFrameSize);
    frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    frame->setPosition(engine::Point(visible.width / 2.0f, visible.height / 2.0f));
    panel->addChild(frame);

    titleLabel = engine::Label::create("", kGameFontFile, textSize(40.0f), engine::Size(0, 0),
                                       engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    titleLabel->setPosition(
        engine::Point(panel->getContentSize().width / 2.0f, kFrameSize.height * 0.9f));
    frame->addChild(titleLabel);

    engine::Size box(static_cast<float>(static_cast<int>(size.width * 0.8f)),
                     static_cast<float>(static_cast<int>(size.height * 0.8f)));
    contentLabel = engine::Label::create("", kGameFontFile, textSize(30.0f), box,
                                         engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    contentLabel->setAnchorPoint(engine::Point(0.5f, 1.0f));
    contentLabel->setColor(kTextColor);
    frame->addChild(contentLabel);

    std::vector<engine::ui::MenuItem*> items;
    items.push_back(static_cast<engine::ui::MenuItem*>(
        makeItem("positiveButton", "dialog/dialog_btn_pos.png", kPositiveItem, positiveLabel)));
    if (buttonCount != 1) {
        items.push_back(static_cast<engine::ui::MenuItem*>(
            makeItem("negativeButton", "dialog/dialog_btn_neg.png", kNegativeItem, negativeLabel)));
    }
    menu = engine::ui::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(50.0f);
    menu->setPosition(engine::Point(size.width / 2.0f, size.height * 0.25f));
    frame->addChild(menu);

    // The menu is drawn above the dialog and so is asked first; everything
    // its buttons do not take ends here.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Every finger, however many are down: none may reach the scene below.
    swallow->setOneTouchAtATime(false);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    swallow->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    swallow->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        swallow, this);
    return true;
}

engine::Node* Dialog::makeItem(const char* name, const char* picture, intptr_t itemData,
                               engine::Label*& label) {
    auto* item = engine::ui::MenuItemSprite::create(
        Utils::getUISprite(picture), Utils::getUISprite(picture), this, &Dialog::onClick);
    item->setName(name);
    item->setUserData(reinterpret_cast<void*>(itemData));
    item->setAnchorPoint(engine::Point(0.5f, 0.5f));
    engine::Size itemSize = item->getContentSize();
    engine::Size box(static_cast<float>(static_cast<int>(itemSize.width)),
                     static_cast<float>(static_cast<int>(itemSize.height)));
    label = engine::Label::create("", kGameFontFile, textSize(30.0f), box,
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setPosition(engine::Point(itemSize.width / 2.0f, itemSize.height / 2.0f));
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    label->setColor(kTextColor);
    item->addChild(label);
    return item;
}

void Dialog::setContentText(const char* text) {
    contentLabel->setString(text ? text : "");
    refreshPosition();
}

void Dialog::setTitleText(const char* text) {
    titleLabel->setString(text ? text : "");
    refreshPosition();
}

void Dialog::setPositiveBtnText(const char* text) {
    positiveLabel->setString(text ? text : "");
    fitItemToLabel(positiveLabel);
}

void Dialog::setNegativeBtnText(const char* text) {
    // A one-button dialog has no negative label to write on.
    if (!negativeLabel)
        return;
    negativeLabel->setString(text ? text : "");
    fitItemToLabel(negativeLabel);
}

void Dialog::fitItemToLabel(engine::Label* label) {
    // With its picture the item is already as large as the label's box.
    engine::Node* item = label->getParent();
    engine::Size itemSize = item->getContentSize();
    engine::Size textSize = label->getContentSize();
    if (textSize.width <= itemSize.width && textSize.height <= itemSize.height)
        return;
    itemSize = engine::Size(std::max(itemSize.width, textSize.width),
                            std::max(itemSize.height, textSize.height));
    item->setContentSize(itemSize);
    label->setPosition(engine::Point(itemSize.width / 2.0f, itemSize.height / 2.0f));
    menu->alignItemsHorizontallyWithPadding(50.0f);
}

void Dialog::refreshPosition() {
    double x = static_cast<double>(size.width) / 2.0;
    double y = static_cast<double>(size.height) * 0.8 -
               static_cast<double>(titleLabel->getContentSize().height);
    contentLabel->setPosition(engine::Point(static_cast<float>(x), static_cast<float>(y)));
}

void Dialog::onEnter() {
    engine::LayerColor::onEnter();
    // The dialog takes the whole screen: a press begun beneath it (a finger
    // still on the next button) must not land once it is up.
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    GameManager::getInstance()->setDialogShowing(true);
    holdingPause = true;
    engine::NotificationCenter::getInstance()->postNotification("PauseNotify");

    engine::ReportFields opened{{"action", "opened"},
                                {"code", static_cast<int>(reinterpret_cast<intptr_t>(userData))},
                                {"content", contentLabel->getString()},
                                {"button1", positiveLabel->getString()}};
    if (negativeLabel)
        opened.emplace_back("button2", negativeLabel->getString());
    engine::report("dialog", opened);
}

void Dialog::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    // The director is paused by now, so the panel shows at full size at once.
    panel->setScale(1.0f);
    refreshPosition();
}

void Dialog::onExitTransitionDidStart() {
    engine::LayerColor::onExitTransitionDidStart();
    // Its scene starts to leave: no press can reach it any more, and the
    // slide runs only without the pause.
    leaveScreen();
}

void Dialog::onExit() {
    engine::LayerColor::onExit();
    leaveScreen();
}

void Dialog::leaveScreen() {
    // Leaving the screen ends the closing, also when the scene goes first and
    // the callback never comes: a refusal left behind would allow no dialog
    // ever again.
    if (closing) {
        closing = false;
        GameManager::getInstance()->setDialogClosing(false);
    }
    // Taken off the screen unanswered (its scene replaced under it): what it
    // held goes with it, or the next scene would stay paused for good.
    releasePause();
}

void Dialog::releasePause() {
    if (!holdingPause)
        return;
    holdingPause = false;
    GameManager::getInstance()->setDialogShowing(false);
    // The director resumes unless another pause is open.
    engine::NotificationCenter::getInstance()->postNotification("ResumeNotify");
}

void Dialog::onClick(engine::Ref* sender) {
    if (!menu->isEnabled())
        return;
    menu->setEnabled(false);

    auto* item = dynamic_cast<engine::Node*>(sender);
    bool negative = item && reinterpret_cast<intptr_t>(item->getUserData()) == kNegativeItem;
    engine::FiniteTimeAction* close = negative
                                          ? static_cast<engine::FiniteTimeAction*>(
                                                engine::CallFunc::create(this, &Dialog::dismiss))
                                          : static_cast<engine::FiniteTimeAction*>(
                                                engine::CallFunc::create(this, &Dialog::onBack));
    panel->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.1f), engine::ScaleTo::create(0.1f, 0.0f)),
        engine::DelayTime::create(0.1f), close));

    // No longer showing, but still closing: the next dialog waits for the
    // answer. The pause goes, so the closing runs.
    GameManager::getInstance()->setDialogClosing(true);
    closing = true;
    releasePause();
}

void Dialog::onBack() {
    answer(true);
}

void Dialog::dismiss() {
    answer(false);
}

void Dialog::answer(bool positive) {
    DialogCallback* receiver = callback;
    void* data = userData;
    DialogFuncType type = funcType;

    engine::Label* label = positive ? positiveLabel : negativeLabel;
    engine::ReportFields answered{{"action", "answered"},
                                  {"code", static_cast<int>(reinterpret_cast<intptr_t>(data))},
                                  {"button", positive ? "positive" : "negative"},
                                  {"text", label ? label->getString() : ""}};

    // This may free the dialog: nothing of it is touched afterwards. Its exit
    // ends the closing, so the callback may open a dialog of its own.
    removeFromParentAndCleanup(true);
    if (positive)
        engine::log("onBack -> %d", static_cast<int>(type));
    else
        engine::log("dismiss -> %d", static_cast<int>(type));
    engine::report("dialog", answered);
    if (receiver) {
        if (positive)
            receiver->onPositiveClick(data);
        else
            receiver->onNegativeClick(data);
    }
}
