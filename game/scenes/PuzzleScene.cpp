#include "scenes/PuzzleScene.h"

#include <algorithm>
#include <string>

#include "app/GameGlobals.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "sound/MySoundUtil.h"
#include "sprites/SpliceSprite.h"
#include "ui/ListViewET.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

// The list of pieces: its middle sits this far from the left edge.
constexpr float kListX = 134.0f;
// Twice kListX, so at design scale the list spans 0 to 268 from the left edge.
constexpr float kListWidth = 268.0f;
constexpr float kListHeight = 550.0f;
constexpr float kListMargin = 70.0f;
// The outline's centre, in design units before the right-edge placement.
constexpr float kOutlineX = 665.0f;
constexpr float kOutlineY = 372.0f;
// Vehicle 4's fifth piece is wider than the list and rests there smaller.
constexpr int kSmallVehicle = 4;
// Counted from 1, as pieces are; kSmallVehicle counts from 0, as the record does.
constexpr int kSmallPiece = 5;
constexpr float kSmallScale = 0.6f;

// The record's vehicle, kept inside the tables: the scene may be started
// without a choice having been made.
int chosenVehicle() {
    // Valid values are 0 to 5. A value of -1 or 6 would index outside the piece tables, so it is
    // logged and replaced by 0.
    int vehicle = gameData.car;
    if (vehicle >= 0 && vehicle < kPuzzleVehicles)
        return vehicle;
    engine::log("PuzzleScene: no vehicle %d; building vehicle 0", vehicle);
    return 0;
}

}  // namespace

PuzzleScene* PuzzleScene::create() {
    return createScene(new PuzzleScene());
}

void PuzzleScene::loadNodes() {
    const float k = contentSizeScaleRate();
    const int vehicle = chosenVehicle();

    showNextButton(false);

    addBackground("person_choose/bg_ipad.jpg");

    if (engine::Sprite* strip = Utils::getUISprite("puzzle/slide_ipad.png")) {
        strip->setAnchorPoint(engine::Point(0.0f, 0.5f));
        strip->setPosition(ccpUI(0, 0, PaddingLeft, PaddingCenterY));
        uiLayer->addChild(strip);
    }

    pieceList = ListViewET::create();
    pieceList->setName("pieceList");
    uiLayer->addChild(pieceList);

    for (int piece = 1; piece <= kPiecesPerVehicle; ++piece) {
        const int index = vehicle * kPiecesPerVehicle + piece - 1;
        auto* item = engine::ui::Widget::create();
        SpliceSprite* sprite = SpliceSprite::create(Utils::getUIFilePath(
            numberedName("puzzle/%d/car_%d_puzzle_%d.png", vehicle + 1, vehicle + 1, piece)
                .c_str()));
        sprite->setName("piece_" + std::to_string(piece));
        if (vehicle == kSmallVehicle && piece == kSmallPiece) {
            sprite->setScale(kSmallScale);
            sprite->setOriScale(kSmallScale);
        }
        pieceItems.emplace_back(item);
        const engine::Size size = sprite->getContentSize();
        sprite->setPosition(centreOf(sprite));
        sprite->setOriPosition(sprite->getPosition());
        item->addChild(sprite);
        sprite->setOnSpliceListener(this, &PuzzleScene::onSplice);
        // Unscaled: the smaller piece still takes a full slot.
        item->setContentSize(size);
        sprite->setTag(piece - 1);

        engine::Point target = ccpUI(componentPosi[index].x - blankArea_width / 2.0f,
                                     componentPosi[index].y, PaddingRight, PaddingBottom);
        sprite->setTargetPosition(target);
        const engine::Size& zone = componentSize[index];
        sprite->setTargetRect(engine::Rect(target.x - zone.width / 2.0f,
                                           target.y - zone.height / 2.0f, zone.width, zone.height));
    }

    // The list clips its pieces, as such views do (a piece scrolled past its
    // end no longer shows under the corner buttons or off the screen); a
    // piece being dragged out is drawn whole.
    pieceList->setAnchorPoint(engine::Point(0.5f, 0.5f));
    pieceList->setPosition(ccpUI(kListX, 0, PaddingLeft, PaddingCenterY));
    pieceList->setItemsMargin(kListMargin * k);
    pieceList->setDirection(engine::ui::ScrollDirection::Vertical);
    pieceList->setGravity(engine::ui::ListView::Gravity::CentreHorizontal);
    pieceList->setLocalZOrder(kListZ);
    pieceList->setContentSize(engine::Size(kListWidth * k, kListHeight * k));

    engine::Sprite* outline =
        Utils::getUISprite(numberedName("puzzle/car_puzzle_%d.png", vehicle + 1).c_str());
    if (outline) {
        outline->setName("carOutline");
        outline->setPosition(
            ccpUI(kOutlineX - blankArea_width / 2.0f, kOutlineY, PaddingRight, PaddingBottom));
        uiLayer->addChild(outline);
        outline->setLocalZOrder(kOutlineZ);
    }

    reloadListView();
    loadBanner();
}

void PuzzleScene::reloadListView() {
    // Only the items no longer held leave the list (with clean-up); the
    // others stay as they are, so a piece gliding back to its slot arrives
    // there even when another piece is placed during its glide. The list
    // then holds `pieceItems` in their order, as after emptying and filling it.
    std::vector<engine::ui::Widget*> shown = pieceList->getItems();
    for (size_t i = shown.size(); i-- > 0;) {
        bool held = std::any_of(pieceItems.begin(), pieceItems.end(),
                                [&](const auto& item) { return item.get() == shown[i]; });
        if (!held)
            pieceList->removeItem(i);
    }
    for (const auto& item : pieceItems) {
        if (!item->getParent())
            pieceList->pushBackCustomItem(item.get());
    }
}

void PuzzleScene::onSplice(engine::Ref* sender) {
    auto* piece = dynamic_cast<SpliceSprite*>(sender);
    if (!piece)
        return;
    MySoundUtil::getInstance()->playSound("Sounds/10.puzzle.mp3");
    // Brings the piece that rested at 0.6 in the list to full size, to fit the outline; for the
    // others nothing changes.
    piece->setScale(1.0f);

    // Taken before the piece is moved, because afterwards its parent is uiLayer and the list item
    // could no longer be found from it.
    engine::RefPtr<engine::Node> item = piece->getParent();
    {
        // Removing the piece from its item may drop the last reference to it, so this one keeps it
        // alive until uiLayer has taken it.
        engine::RefPtr<SpliceSprite> hold(piece);
        if (item)
            item->removeChild(piece, true);
        uiLayer->addChild(piece, kPlacedZ);
        piece->setPosition(piece->getTargetPosition());
    }

    // Matches by identity, so just the emptied item goes and the rest keep their order. Left in,
    // it would show as an empty slot and pieceItems would never become empty.
    std::erase_if(pieceItems, [&item](const engine::RefPtr<engine::ui::Widget>& held) {
        return held.get() == item.get();
    });
    reloadListView();

    if (pieceItems.empty()) {
        showNextButton(true);
    }
}
