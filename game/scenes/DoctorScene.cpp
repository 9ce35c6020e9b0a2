/*
 * Lays out the child, its injuries and the strip of tools, and answers the picking up and putting
 * back of each tool. The table toolSlots drives the strip: loadTools makes one tool per row,
 * measures the world rectangle of each injury it treats and registers that rectangle as a bump
 * target. The injuries must therefore be placed before the tools are loaded. Afterwards a tool's
 * touches go to onTool, which changes what is shown, while its bumps go to cure. Both work on the
 * same sprite fields, which removeNode clears for certain injuries when they leave the scene.
 */
#include "scenes/DoctorScene.h"

#include <string>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "scenes/ArtTables.h"
#include "sprites/DragSprite.h"
#include "ui/ListViewET.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

using engine::Point;

namespace {

// The room's points are in scenes/ArtTables.h: the art is drawn around them.

// Any kind but 2 is drawn as the first child.
int childIndex() {
    // Keeps the index at 0 or 1 for every value of gameData.child, so the two-entry tables in
    // ArtTables.h are never read out of range.
    return gameData.child == 2 ? 1 : 0;
}

// The strip.
constexpr float kTableY = 82.0f;
constexpr float kStripY = 180.0f;
constexpr float kStripWidth = 1000.0f;
constexpr float kStripHeight = 128.0f;
constexpr engine::Size kStripInner{1500.0f, 128.0f};
constexpr float kStripMargin = 30.0f;
constexpr int kStripZ = 20;

// The tooltip's place counts from the screen's lower-left corner, not the
// design area's.
constexpr Point kTooltipAt{150.0f, 300.0f};

// Pixels per design unit of the view; 1 without one.
float viewScaleX() {
    const engine::RenderView* view = engine::Director::getInstance()->getRenderView();
    // Callers divide by the result, so a missing view or a scale of zero or less must give 1
    // instead.
    return view && view->getScaleX() > 0.0f ? view->getScaleX() : 1.0f;
}

}  // namespace

// One tool of the strip: its field and node name, its picture, where it lies
// in its holder (as a fraction of the height) and the injuries it treats,
// each with the rectangle that stands for it.
struct DoctorScene::Target {
    // Both members default to null because a row may name only one injury. loadTools takes a null
    // rect as an unused entry and skips it.
    engine::Rect DoctorScene::*rect = nullptr;
    engine::Sprite* DoctorScene::*injury = nullptr;
};

struct DoctorScene::ToolSlot {
    DragSprite* DoctorScene::*tool;
    const char* name;
    const char* picture;
    float heightFraction;
    Target targets[2];
};

using DS = DoctorScene;
// clang-format off
const DS::ToolSlot DS::toolSlots[] = {
    {&DS::iceBag,      "iceBag",      "doctor/ice_bag.png",     0.5f, {{&DS::bruisedRect, &DS::bruised}}},
    {&DS::medicine,    "medicine",    "doctor/medicine_1.png",  0.5f, {{&DS::mouthRect, &DS::mouth}}},
    {&DS::capsule,     "capsule",     "doctor/capsule_2.png",   0.5f, {{&DS::mouthRect, &DS::mouth}}},
    {&DS::thermometer, "thermometer", "doctor/thermometer.png", 0.5f, {{&DS::mouthRect, &DS::mouth}}},
    {&DS::eyewash,     "eyewash",     "doctor/eyewash_2.png",   0.5f, {{&DS::eye1Rect, &DS::eye1},
                                                                       {&DS::eye2Rect, &DS::eye2}}},
    {&DS::xray,        "xray",        "doctor/x_ray.png",       0.5f, {{&DS::xrayRect, &DS::xrayTool}}},
    {&DS::bandage,     "bandage",     "doctor/bandage.png",     1.0f / 3.0f, {{&DS::xrayRect, &DS::xrayTool}}},
    {&DS::pliers,      "pliers",      "doctor/pliers.png",      0.5f, {{&DS::stabRect, &DS::stab}}},
    {&DS::bandAid,     "bandAid",     "doctor/band-aid.png",    0.5f, {{&DS::scarRect, &DS::scar},
                                                                       {&DS::bruiseRect, &DS::bruise}}},
};
// clang-format on

DoctorScene* DoctorScene::create() {
    return createScene(new DoctorScene());
}

engine::Sprite* DoctorScene::addPicture(const std::string& file, const char* name, Point at,
                                        int z) {
    // The sprite is used without a null check here and by the callers, so this must be the loader
    // that yields an empty sprite, not Utils::getUISprite, which can return null.
    engine::Sprite* sprite = uiSpriteOrEmpty(file.c_str());
    sprite->setName(name);
    // The point comes in as a design point from the tables, and scaled turns it into the content
    // layer's units; callers must not scale it first.
    sprite->setPosition(scaled(at));
    sprite->setLocalZOrder(z);
    addChildToContentLayer(sprite);
    return sprite;
}

void DoctorScene::loadNodes() {
    eye1Done = false;
    eye2Done = false;
    treatmentCount = 0;

    addBackground("doctor/hospital_bg_ipad.jpg");

    // The child goes in first, at the default z order of 0, and the injuries are laid over it
    // afterwards.
    patient = addPicture(numberedName("doctor/hospital_child_%d.png", gameData.child), "patient",
                         patientPosition);

    engine::Sprite* table = uiSpriteOrEmpty("doctor/tool_sub_table_ipad.jpg");
    table->setPosition(ccpUI(0, kTableY, PaddingCenterX, PaddingBottom));
    // As wide as the screen, whatever its shape.
    table->setScaleX(1.0f / viewScaleX() * contentScale);
    addChildToUILayer(table);

    eye1 = addPicture("doctor/bloodshot_eye_1.png", "eye1", eye1Position);
    eye2 = addPicture("doctor/bloodshot_eye_2.png", "eye2", eye2Position);
    stab = addPicture("doctor/stab.png", "stab", stabPosition);
    bruised = addPicture("doctor/bruised.png", "bruised", bruisedPosition);
    bruise = addPicture("doctor/bruise.png", "bruise", bruisePosition, kOverInjuriesZ);
    scar = addPicture("doctor/scar.png", "scar", scarPosition, kOverInjuriesZ);
    mouth = addPicture(numberedName("doctor/hospital_child_%d_mouth.png", gameData.child), "mouth",
                       mouthPositions[childIndex()]);
    // Hidden until onTool shows it for the medicine, the capsule or the thermometer. Its place and
    // size still count, as its rectangle is the bump target of those three tools.
    mouth->setVisible(false);
    xrayTool = addPicture("doctor/x_ray_tool.png", "xrayTool", xrayToolPosition);
    xrayTool->setVisible(false);
    // Its box is where the x-ray and the bandage go: without its picture it
    // would have none, and neither treatment could be done.
    keepTargetSize(xrayTool, xrayToolSize);

    // Has to come after all the pictures above: loadTools dereferences the injury fields and
    // measures their boxes, including the size just given to xrayTool.
    loadTools();
    loadBanner();
}

void DoctorScene::loadTools() {
    showNextButton(false);

    toolList = ListViewET::create();
    toolList->setName("toolList");
    addChildToUILayer(toolList);
    // Tools dragged out of the strip stay in sight.
    toolList->setClippingEnabled(false);
    mouthRect = convertToWorldRect(mouth);

    float k = contentSizeScaleRate();
    toolList->setAnchorPoint(Point(0.5f, 0.5f));
    toolList->setPosition(ccpUI(0, kStripY, PaddingCenterX, PaddingBottom));
    toolList->setItemsMargin(k * kStripMargin);
    toolList->setDirection(engine::ui::ScrollDirection::Horizontal);
    toolList->setGravity(engine::ui::ListView::Gravity::CentreHorizontal);
    toolList->setLocalZOrder(kStripZ);
    toolList->setInnerContainerSize(kStripInner);
    // Dividing by the view's scale takes that scale out of the width alone; the height follows
    // only k. With k and contentScale at 1 and a view scale of 2, the strip is 1000 / 2 = 500 wide
    // and 128 high.
    toolList->setContentSize(
        engine::Size(k / viewScaleX() * kStripWidth * contentScale, k * kStripHeight));

    // One pass per row of toolSlots. The member pointers in the row say which fields to read and
    // fill, so a new tool needs a row and its fields here, plus its own branches in onTool.
    for (const ToolSlot& slot : toolSlots) {
        auto* item = engine::ui::Layout::create();
        DragSprite* tool = DragSprite::create(Utils::getUIFilePath(slot.picture));
        tool->setName(slot.name);
        tool->setOnTouchListener(this, &DoctorScene::onTool);
        tool->setOnBumpListener(this, &DoctorScene::cure);
        engine::Size size = tool->getContentSize();
        // The resting point in the holder, centred across. At a fraction of 0.5 a tool 90 high
        // sits at 45; the bandage, at one third, would sit at 30.
        Point home(size.width / 2.0f, size.height * slot.heightFraction);
        tool->setPosition(home);
        for (const Target& target : slot.targets) {
            if (!target.rect)
                continue;
            // The rectangle is filled in before its address is handed to the tool. Some rows share
            // a field, such as mouthRect for three tools and xrayRect for two; each pass measures
            // the same unmoved injury, so writing it again changes nothing.
            this->*target.rect = convertToWorldRect(this->*target.injury);
            tool->addBumpRect(&(this->*target.rect));
        }
        // The same point as the starting position, so the tool's recorded home and the place where
        // it first lies agree.
        tool->setOriPosition(home);
        if (slot.tool == &DoctorScene::capsule) {
            // The strip shows the capsule's box; the capsule itself appears
            // only while it is held.
            engine::Sprite* box = uiSpriteOrEmpty("doctor/capsule_1.png");
            box->setName("capsuleBox");
            box->setPosition(home);
            item->addChild(box);
            tool->setVisible(false);
        }
        item->addChild(tool);
        // The holder takes the size of the tool's picture, the same size from which home was
        // worked out; the two have to change together.
        item->setContentSize(size);
        toolList->pushBackCustomItem(item);
        // Fills the scene's own field for this tool. onTool tells the tools apart by comparing the
        // sender with these fields, so a tool left out here would match none of its branches.
        this->*slot.tool = tool;
    }
}

void DoctorScene::onEnter() {
    ExtensionScene::onEnter();
    // The strip slides once from its right end to its left, so the player
    // sees that it scrolls.
    toolList->jumpToRight();
    // The action captures the list alone and is run by the list itself, so it needs nothing from
    // the scene. It waits 0.2 seconds, then scrolls for one second.
    ListViewET* list = toolList;
    toolList->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([list] { list->scrollToLeft(1.0f, true); })));
}

Point DoctorScene::getMouthPosition() const {
    // The same table entry and scaling that addPicture used for the mouth sprite, so the result
    // matches where that sprite was placed.
    return scaled(mouthPositions[childIndex()]);
}

Point DoctorScene::getThermometerPosition() const {
    return scaled(thermometerPositions[childIndex()]);
}

Point DoctorScene::getBandagePosition() const {
    return scaled(bandagePositions[childIndex()]);
}

engine::Rect DoctorScene::convertToWorldRect(engine::Node* node) {
    return Utils::convertToWorldRect(node);
}

void DoctorScene::addTooltip(const char* fileName) {
    // A hint is optional: with its picture missing the method just returns, and the tool can still
    // be used.
    engine::Sprite* tooltip = Utils::getUISprite(fileName);
    if (!tooltip)
        return;
    // The blank margins are taken off because the content layer starts at the design area's
    // corner. With a margin of 50 at the left and none below, (150, 300) becomes (100, 300) before
    // scaling.
    tooltip->setPosition(scaled(kTooltipAt - Point(blankArea_width, blankArea_height)));
    addChildToContentLayer(tooltip);
    // Each call makes its own sprite, which stays for 1 second, fades for 0.5 and is then taken
    // out by removeNode, so no field has to keep track of it.
    tooltip->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f),
                                 engine::CallFuncN::create(this, &DoctorScene::removeNode)));
}

void DoctorScene::removeNode(engine::Node* node) {
    if (!node)
        return;
    // An injury that is gone is forgotten, so nothing reaches for it later.
    for (engine::Sprite** field : {&bruised, &bruise, &scar, &xrayTool})
        if (*field == node)
            *field = nullptr;
    // Comes after the fields are cleared, since the node may be freed once its parent lets go of
    // it. onTool's null check on xrayTool depends on that clearing.
    node->removeFromParent();
}

// --- picking up and putting back ---------------------------------------------

void DoctorScene::onTool(engine::Ref* sender, engine::ui::TouchEventType type) {
    // Only Began and Ended are handled; for any other event type the method does nothing.
    if (type == engine::ui::TouchEventType::Began) {
        if (sender == iceBag) {
            addTooltip("doctor/tooltip_ice_bag.png");
        } else if (sender == medicine && !medicineDone) {
            // The mouth is shown only while the tool can still be used: once medicineDone is set,
            // picking the bottle up changes neither the mouth nor the texture.
            mouth->setVisible(true);
            // The texture is swapped only if the new one loads, so a missing picture leaves the
            // tool looking as it did.
            if (engine::Texture* held = Utils::getUITexture("doctor/medicine_2.png"))
                medicine->setTexture(held);
        } else if (sender == capsule && !capsuleDone) {
            mouth->setVisible(true);
            capsule->setVisible(true);
        } else if (sender == bandage) {
            // Nothing to show: it only works once the x-ray has been taken.
        } else if (sender == thermometer) {
            mouth->setVisible(true);
            thermometer->setFix(false);
        } else if (sender == eyewash) {
            eyewash->setFix(false);
            addTooltip("doctor/tooltip_eyewash.png");
        } else if (sender == xray && !xrayDone) {
            addTooltip("doctor/tooltip_x_ray.png");
        } else if (sender == pliers) {
            addTooltip("doctor/tooltip_pliers.png");
        } else if (sender == bandAid) {
            bandAid->setFix(false);
        } else {
            // Besides an unknown sender, a medicine, capsule or x-ray whose done flag is set also
            // ends up here, because its own test above fails. The log line is the only effect.
            engine::log("error");
        }
    } else if (type == engine::ui::TouchEventType::Ended) {
        // Putting back doesn't look at the done flags, unlike picking up. A tool whose flag was
        // set while it was held is thus still returned to its resting look and the mouth is hidden
        // again.
        if (sender == medicine) {
            mouth->setVisible(false);
            if (engine::Texture* resting = Utils::getUITexture("doctor/medicine_1.png"))
                medicine->setTexture(resting);
        } else if (sender == capsule) {
            mouth->setVisible(false);
            // Only the capsule itself disappears; its box is a separate sprite in the holder and
            // stays in the strip.
            capsule->setVisible(false);
        } else if (sender == thermometer) {
            mouth->setVisible(false);
        } else if (sender == xray) {
            // The film may already have been taken out by removeNode, which sets the field to
            // null.
            if (xrayTool)
                xrayTool->setVisible(false);
        } else if (sender == eyewash) {
            eyewash->setFix(false);
        }
    }
}
