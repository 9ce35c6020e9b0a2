// The base scene's frame and buttons and the confirmation dialog, driven
// through the real touch and key dispatch of a launched game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTest.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "scenes/HomeScene.h"
#include "ui/ExtensionScene.h"
#include "utils/ScreenPlacement.h"

namespace game::testing {
namespace {

// A scene of the chain with the base frame only; it records its answers.
class FrameScene : public ExtensionScene {
  public:
    // The object is made here rather than inside createScene, so the helper works on the test's
    // own type and the caller gets a FrameScene with its records.
    static FrameScene* create() { return createScene(new FrameScene()); }
    void loadNodes() override {}
    // Events are kept as the plain numbers of the touch type. In the checks below a full tap reads
    // 0, 2 and a press that was called off reads 0, 3.
    void onNextClick(engine::Ref*, engine::ui::TouchEventType type) override {
        nextEvents.push_back(static_cast<int>(type));
    }
    // The dialog hands back its user data, which these tests use as a number stored in a pointer
    // rather than an address. It must never be dereferenced; going through intptr_t turns the
    // pointer made from 101 into the text "positive 101".
    void onPositiveClick(void* userData) override {
        answers.push_back("positive " + std::to_string(reinterpret_cast<intptr_t>(userData)));
    }
    void onNegativeClick(void* userData) override {
        answers.push_back("negative " + std::to_string(reinterpret_cast<intptr_t>(userData)));
    }
    // Both records belong to one scene object, so a test that puts up a new FrameScene starts with
    // empty ones. Tests that loop on the same scene clear them between cases.
    std::vector<int> nextEvents;
    std::vector<std::string> answers;
};

// Starts each test with a launched 1027 x 768 game whose loading scene has already been replaced
// by a FrameScene. A tap therefore goes through the real dispatcher, and its effect is read from
// the scene's records, the dialogs on screen and the pause count.
class DialogTest : public SceneTest {
  protected:
    void SetUp() override {
        // The base set-up must come first, because launch() starts the loading scene, which needs
        // the picture loader and the sound paths installed there.
        SceneTest::SetUp();
        launch();
        scene = FrameScene::create();
        show(scene);
    }
    // A plain pointer to the scene on screen that keeps nothing alive. A test that shows another
    // FrameScene must point this at the new one before using it again.
    FrameScene* scene = nullptr;
};

// Gives a node's middle in world coordinates, the ones the touch helpers take. The conversion goes
// through the node's parents, so call it while the node is still attached to the scene.
engine::Point centre(engine::Node* node) {
    return node->convertToWorldSpace(
        engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
}

// Checks the frame on a screen of the design's own shape and on a wider one, where the background
// has to stretch and the next button has to follow the right edge.
TEST_F(DialogTest, TheFrameCoversTheScreenAndHugsItsEdges) {
    struct Case {
        float width, height;
        float bgScale;
        engine::Point home, more, next;
    };
    // For 1920 x 1080 the height ratio is 1080 / 768 = 1.40625 and the width ratio 1920 / 1027 =
    // 1.869523, so the background needs their quotient, about 1.329, to fill the width. The
    // visible width is 1920 / 1.40625 = 1365.333 units, and the next button stays 68 from its
    // right edge: 1365.333 - 68 = 1297.333, just as 1027 - 68 = 959 on the narrow screen.
    const Case cases[] = {
        {1027, 768, 1.0f, {58, 706}, {154, 706}, {959, 706}},
        {1920, 1080, 1.869523f / 1.40625f, {58, 706}, {154, 706}, {1297.333f, 706}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width));
        // SetUp has already launched a game, and launch() creates another application, so the old
        // application and director go first. The fixture's scene belonged to that earlier launch,
        // which is why the loop works with its own frameScene.
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        launch(c.width, c.height);
        FrameScene* frameScene = FrameScene::create();
        show(frameScene);
        EXPECT_NEAR(frameScene->getBgLayer()->getScale(), c.bgScale, 1e-4);
        EXPECT_EQ(frameScene->getBgLayer()->getLocalZOrder(), 10);
        EXPECT_EQ(frameScene->getContentLayer()->getLocalZOrder(), 20);
        EXPECT_EQ(frameScene->getUILayer()->getLocalZOrder(), 90);
        // The design area's corner sits on the blank margin, wherever the screen.
        engine::Point corner = frameScene->getContentLayer()->convertToWorldSpace(engine::Point());
        EXPECT_NEAR(corner.x, blankArea_width, 1e-3);
        EXPECT_NEAR(corner.y, blankArea_height, 1e-3);
        const std::pair<engine::ui::Button*, engine::Point> buttons[] = {
            {frameScene->getHomeButton(), c.home},
            {frameScene->getMoregameButton(), c.more},
            {frameScene->getNextButton(), c.next}};
        for (const auto& [button, place] : buttons) {
            EXPECT_NEAR(button->getPositionX(), place.x, 1e-3);
            EXPECT_NEAR(button->getPositionY(), place.y, 1e-3);
            EXPECT_EQ(button->getLocalZOrder(), 90);
        }
    }
}

// Two presses that must not count come first, one released far from the button and one cancelled.
// The full tap at the end proves that the button does work, so the empty results before it mean
// something.
TEST_F(DialogTest, APressDraggedOffTheHomeButtonOrCancelledDoesNothing) {
    engine::Point home = centre(scene->getHomeButton());
    down(home);
    frame();
    move(engine::Point(500, 300));
    up(engine::Point(500, 300));
    down(home);
    frame();
    cancel(home);
    // Six frames, enough for a wrongly accepted press to show itself before the checks.
    wait(0.1f);
    EXPECT_TRUE(dialogsOnScreen().empty());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());

    tap(home);
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    Dialog* dialog = dialogsOnScreen()[0];
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getFuncType(), DialogHome);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].code, 101);
    EXPECT_EQ(dialogs[0].content, "Are you sure you want to start over?");
    EXPECT_EQ(dialogs[0].buttons, (std::vector<std::string>{"YES", "NO"}));
}

TEST_F(DialogTest, TheBaseButtonsOutliveAClearedUILayerAndTakeNoTouches) {
    // The pointers and places are collected while the buttons are still attached; once they have
    // no parent, their old world positions can no longer be worked out from the nodes.
    const std::vector<engine::ui::Button*> buttons = {
        scene->getHomeButton(), scene->getMoregameButton(), scene->getNextButton()};
    std::vector<engine::Point> places;
    for (engine::ui::Button* button : buttons)
        places.push_back(centre(button));
    // What the home scene's play does; the frame then empties the pool.
    scene->getUILayer()->removeAllChildren();
    // Emptying the autorelease pool matters here: a button kept alive only by a pending release
    // would be gone after this frame, so the reference count below shows a lasting owner.
    frame();
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        engine::ui::Button* button = buttons[i];
        EXPECT_EQ(button->getParent(), nullptr);
        EXPECT_GE(button->getReferenceCount(), 1u);
        // A scene may still show or hide it; detached, it stays untouchable.
        button->setVisible(true);
        button->setEnabled(true);
        // Taps where the button used to be. A home press that got through would open a dialog and
        // a next press would add to nextEvents, so the checks after the loop would notice either.
        tap(places[i]);
    }
    wait(0.1f);
    EXPECT_TRUE(dialogsOnScreen().empty());
    EXPECT_TRUE(scene->nextEvents.empty());
    EXPECT_TRUE(hostCalls.empty());
}

// A second press can arrive while the dialog is closing. It must neither answer again nor bring
// the first answer forward.
TEST_F(DialogTest, TwoQuickPressesOnYesAnswerOnceAfterTheClosing) {
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    Dialog* dialog = dialogsOnScreen()[0];
    // The back key's question is not tagged as the home button's.
    EXPECT_EQ(dialog->getFuncType(), DialogNone);
    engine::Node* yes = buttonsOf(dialog)[0];
    engine::Point at = centre(yes);
    tap(at);
    tap(at);
    // Calls the handler directly, past the touch dispatch, so the dialog's own guard against a
    // repeated click is tested and not just the menu's handling of touches.
    dialog->onClick(yes);
    // The showing flag and the pause are given up at the press itself, while the answer waits for
    // the closing to end.
    EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    // The second tap ran one frame after the first release and this wait runs nine, so ten frames
    // have passed without an answer. The next wait brings the total to sixteen, by which time it
    // must have come.
    wait(0.15f);
    EXPECT_TRUE(scene->answers.empty()) << "answered before the closing animation ended";
    wait(0.1f);
    EXPECT_EQ(scene->answers, std::vector<std::string>{"positive 101"});
    EXPECT_TRUE(dialogsOnScreen().empty());
    // Half a second more leaves time for a late second answer, which would make the count two.
    wait(0.5f);
    EXPECT_EQ(scene->answers.size(), 1u);
}

// The system takes a press on YES over (a notification pulled down): the
// game is not thrown away, and the question is still there to answer.
TEST_F(DialogTest, ACancelledPressOnYesAnswersNothing) {
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    engine::Point yes = centre(buttonsOf(dialogsOnScreen()[0])[0]);
    down(yes);
    frame();
    cancel(yes);
    // Twice as long as the 0.25 seconds other tests allow for closing and answering, so a dialog
    // that had taken the cancelled press as a click would be gone by now.
    wait(0.5f);
    EXPECT_TRUE(scene->answers.empty());
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
    tap(yes);
    wait(0.5f);
    EXPECT_EQ(scene->answers, std::vector<std::string>{"positive 101"});
}

// Every finger of a palm is the dialog's: none reaches the scene below,
// the second as little as the first.
TEST_F(DialogTest, NoFingerOfSeveralReachesTheSceneBelow) {
    engine::Point next = centre(scene->getNextButton());
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    down(engine::Point(5, 5));
    // The first finger rests in a corner, off every button, and the second lands on the next
    // button. Blocking only the first touch would let this one through.
    down(next, 2);
    frame();
    up(next, 2);
    up(engine::Point(5, 5));
    wait(0.1f);
    EXPECT_TRUE(scene->nextEvents.empty());
}

// The open dialog must swallow touches inside and outside its frame as well as the back key, and
// hold exactly one pause however often it is provoked.
TEST_F(DialogTest, WhileUpTheSceneBelowGetsNothingAndNoSecondDialogAppears) {
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);

    // The next button lies outside the dialog, the home button too.
    tap(centre(scene->getNextButton()));
    tap(centre(scene->getHomeButton()));
    backKey();
    tap(engine::Point(513, 384));  // the message, not a button
    EXPECT_TRUE(scene->nextEvents.empty());
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
    // Creation itself refuses while a dialog is up, so callers must be ready for a null result.
    EXPECT_EQ(Dialog::create(engine::Size(650, 400), nullptr, 2), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);
    EXPECT_TRUE(scene->answers.empty());

    // NO closes it and the game goes on.
    tap(centre(buttonsOf(dialogsOnScreen()[0])[1]));
    wait(0.25f);
    EXPECT_EQ(scene->answers, std::vector<std::string>{"negative 101"});
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    tap(centre(scene->getNextButton()));
    // One began and one ended, both from the tap just made; nothing from the blocked taps was
    // stored up and delivered later.
    EXPECT_EQ(scene->nextEvents, (std::vector<int>{0, 2}));
}

// Between the press and the answer the showing flag is already down, so that flag alone cannot
// keep a second dialog away. The refusal has to last until the callback has run.
TEST_F(DialogTest, NoSecondDialogOpensWhileOneIsClosing) {
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    tap(centre(buttonsOf(dialogsOnScreen()[0])[0]));
    // The press gives up the pause and the showing flag at once...
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());
    // ...but until it has answered, nothing opens another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        backKey();
        tap(centre(scene->getHomeButton()));
        EXPECT_EQ(Dialog::create(engine::Size(650, 400), nullptr, 2), nullptr);
        frame();
    }
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
    wait(0.25f);
    EXPECT_EQ(scene->answers, std::vector<std::string>{"positive 101"});
    EXPECT_TRUE(dialogsOnScreen().empty());
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);

    // Once it has called back, the next question may come.
    backKey();
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
}

// The refusal during closing normally ends with the answer. Here the scene is replaced before
// that, so it has to end with the dialog's removal, or no question could be asked again.
TEST_F(DialogTest, AClosingDialogWhoseSceneGoesLeavesNoRefusalBehind) {
    backKey();
    tap(centre(buttonsOf(dialogsOnScreen()[0])[0]));
    FrameScene* next = FrameScene::create();
    show(next);
    scene = next;
    // This reads the new scene's record: the old dialog's answer must not turn up in the scene
    // that replaced its own.
    EXPECT_TRUE(scene->answers.empty());
    backKey();
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
}

TEST_F(DialogTest, APressBegunBeforeTheDialogDoesNotLandUnderIt) {
    // A finger on the next button, the back key, the finger lifted: before,
    // the scene moved on under the question and the next one stayed paused.
    const struct {
        const char* name;
        bool movesFirst;
    } cases[] = {{"lifted where it was", false}, {"slid a little first", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by both cases, so the second starts from an empty record.
        scene->nextEvents.clear();
        engine::Point next = centre(scene->getNextButton());
        // No frame runs between the press and the back key, so the finger is still down on the
        // button when the dialog appears.
        down(next);
        backKey();
        ASSERT_EQ(dialogsOnScreen().size(), 1u);
        // The press was called off when the dialog came up.
        EXPECT_EQ(scene->nextEvents, (std::vector<int>{0, 3}));
        if (c.movesFirst)
            move(next + engine::Point(2, 0));
        up(next);
        frame();
        EXPECT_EQ(scene->nextEvents, (std::vector<int>{0, 3}));
        EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);

        tap(centre(buttonsOf(dialogsOnScreen()[0])[1]));
        wait(0.25f);
        EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
        // A fresh press works as ever.
        tap(next);
        // The record adds up: 0, 3 from the press that was called off, then 0, 2 from the fresh
        // tap.
        EXPECT_EQ(scene->nextEvents, (std::vector<int>{0, 3, 0, 2}));
    }
}

// A dialog can leave without being answered. It must then return its own pause and lower the
// showing flag, or the following scene would start frozen and unable to ask anything.
TEST_F(DialogTest, ADialogTakenOffUnansweredGivesBackItsPause) {
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    ASSERT_EQ(GameManager::getInstance()->getPauseCount(), 1);

    // The scene is replaced under the open question.
    FrameScene* next = FrameScene::create();
    // The director is paused by the dialog at this point, and the replacement must still take
    // effect within this one frame.
    show(next);
    scene = next;
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());

    // The new scene plays and may ask its own question.
    tap(centre(scene->getNextButton()));
    EXPECT_EQ(scene->nextEvents, (std::vector<int>{0, 2}));
    backKey();
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);
}

// Text of a fixed width a character, so sizes are known without a font file.
class FixedWidthText : public engine::TextRasterizer {
  public:
    static constexpr int kCharWidth = 15;
    static constexpr int kLineHeight = 36;
    // Any non-empty path counts as a font, so labels take the font route without a real file being
    // parsed.
    bool hasFont(const std::string& path, int) override { return !path.empty(); }
    int getLineHeight(const std::string&, int) override { return kLineHeight; }
    int measureWidth(const std::string&, int, const std::string& text) override {
        // Width is bytes times 15, which is one step a letter for the plain ASCII texts used here:
        // "YES" is 45 wide and "CANCEL" 90.
        return static_cast<int>(text.size()) * kCharWidth;
    }
    // Reports success without touching the image, since only the sizes matter to these tests.
    bool drawLine(const std::string&, int, const std::string&, engine::Image&, int, int) override {
        return true;
    }
};

// A package whose dialog button pictures are missing.
class NoButtonPictures : public PictureSizeLoader {
  public:
    bool load(const std::string& path, engine::Size& size, void*& handle) override {
        // Matches both the positive and the negative picture by the shared part of their names;
        // other pictures, the dialog's background included, still load.
        if (path.find("dialog_btn") != std::string::npos)
            return false;
        return PictureSizeLoader::load(path, size, handle);
    }
};

// Without a picture, a button's size has to come from its text. An item with no size could not be
// hit, and a dialog that cannot be answered would leave the game paused.
TEST_F(DialogTest, ButtonsWithoutTheirPicturesCanStillBePressed) {
    engine::TextureCache::getInstance().setLoader(std::make_shared<NoButtonPictures>());
    engine::TextRasterizer::setInstance(std::make_shared<FixedWidthText>());
    // The dialog's labels name this font path, so a file has to exist there; its content is not
    // read as a font, because the rasterizer above stands in.
    writeFile(package / "fonts/SWZ721KR.TTF", "a font");
    struct Case {
        const char* label;
        int buttonCount;
        std::vector<std::string> texts;
        int press;  // which item
        const char* answer;
    };
    const Case cases[] = {
        {"yes of two", 2, {"YES", "NO"}, 0, "positive 103"},
        {"no of two", 2, {"YES", "CANCEL"}, 1, "negative 103"},
        {"the one button", 1, {"OK"}, 0, "positive 103"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene->answers.clear();
        // The previous case must have closed and answered by now, since a dialog still up or
        // closing makes this return null.
        Dialog* dialog =
            Dialog::create(engine::Size(650, 400), reinterpret_cast<void*>(103), c.buttonCount);
        ASSERT_NE(dialog, nullptr);
        dialog->setCallback(scene);
        dialog->setPositiveBtnText(c.texts[0].c_str());
        if (c.texts.size() > 1)
            dialog->setNegativeBtnText(c.texts[1].c_str());
        scene->addChild(dialog, 9999);

        std::vector<engine::Node*> items = buttonsOf(dialog);
        ASSERT_EQ(items.size(), c.texts.size());
        for (size_t i = 0; i < items.size(); ++i) {
            engine::Size size = items[i]->getContentSize();
            // The bound depends on the text: "CANCEL" needs at least 6 x 15 = 90 and "OK" at least
            // 30, each 36 high.
            EXPECT_GE(size.width, c.texts[i].size() * FixedWidthText::kCharWidth);
            EXPECT_GE(size.height, FixedWidthText::kLineHeight);
        }
        if (items.size() == 2) {  // side by side, 50 apart, centred as a row
            float gap = items[1]->getBoundingBox().getMinX() - items[0]->getBoundingBox().getMaxX();
            EXPECT_NEAR(gap, 50.0f, 1e-3);
        }
        // The dialog is on the scene by now, which centre() needs to find the item's place on
        // screen.
        tap(centre(items[c.press]));
        wait(0.25f);
        EXPECT_EQ(scene->answers, std::vector<std::string>{c.answer});
        EXPECT_TRUE(dialogsOnScreen().empty());
        EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    }
    // The tear-down resets the texture loader but not the rasterizer, so the shared instance is
    // put back here for the tests that follow.
    engine::TextRasterizer::setInstance(nullptr);
}

// Pauses are counted, not just switched. The dialog holds one and the background adds one, making
// two; coming back returns only the background's, so the game stays paused for the question.
TEST_F(DialogTest, ADialogStaysPausedAcrossBackgroundAndForegroundUntilAnswered) {
    backKey();
    app().applicationDidEnterBackground();
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 2);
    app().applicationWillEnterForeground();
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    // Sixty frames in the foreground: time alone neither closes the dialog nor ends its pause.
    wait(1.0f);
    EXPECT_EQ(dialogsOnScreen().size(), 1u);

    tap(centre(buttonsOf(dialogsOnScreen()[0])[1]));
    // The pause is gone as soon as NO is released; the answer itself is looked for only after the
    // closing.
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    wait(0.25f);
    EXPECT_EQ(scene->answers, std::vector<std::string>{"negative 101"});
}

TEST_F(DialogTest, TheCallbackGetsTheCodeItWasMadeWith) {
    for (intptr_t code : {101, 103, 104}) {
        SCOPED_TRACE(code);
        Dialog* dialog = Dialog::create(engine::Size(650, 400), reinterpret_cast<void*>(code), 2);
        ASSERT_NE(dialog, nullptr);
        dialog->setCallback(scene);
        scene->addChild(dialog, 9999);
        tap(centre(buttonsOf(dialog)[0]));
        // Each dialog needs this time to close and call back, or the next creation in the loop
        // would be refused.
        wait(0.25f);
    }
    EXPECT_EQ(scene->answers,
              (std::vector<std::string>{"positive 101", "positive 103", "positive 104"}));
}

TEST_F(DialogTest, TheOneButtonDialogShowsItsButtonCentred) {
    Dialog* dialog = Dialog::create(engine::Size(650, 400), reinterpret_cast<void*>(104), 1);
    ASSERT_NE(dialog, nullptr);
    dialog->setContentText("Saved");
    dialog->setPositiveBtnText("OK");
    // With one button there is no negative label to receive this text, so the call must do
    // nothing, and the text must not appear in the report checked below.
    dialog->setNegativeBtnText("never shown");
    scene->addChild(dialog, 9999);

    std::vector<engine::Node*> items = buttonsOf(dialog);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(dialog->getNegativeLabel(), nullptr);
    engine::Node* frameNode = dialog->getMenu()->getParent();
    // The point is in the frame's own coordinates: 325 is half its width of 650, and 100 is the
    // height of the button row above its bottom edge.
    engine::Point expected = frameNode->convertToWorldSpace(engine::Point(325, 100));
    engine::Point shown = centre(items[0]);
    EXPECT_NEAR(shown.x, expected.x, 1e-3);
    EXPECT_NEAR(shown.y, expected.y, 1e-3);
    // The frame is centred on the screen, so the button is too.
    EXPECT_NEAR(shown.x, 1027 / 2.0f, 1e-3);
    EXPECT_EQ(dialogs.back().buttons, std::vector<std::string>{"OK"});

    // No callback: it simply closes.
    tap(shown);
    wait(0.25f);
    EXPECT_TRUE(dialogsOnScreen().empty());
    EXPECT_TRUE(scene->answers.empty());
}

// No frame has run since the back key, so these are the values the dialog has at the moment it
// opens.
TEST_F(DialogTest, TheMessageSitsUnderTheTopOfTheFrame) {
    backKey();
    Dialog* dialog = dialogsOnScreen()[0];
    engine::Label* content = dialog->getContentLabel();
    EXPECT_EQ(content->getString(), "Are you sure you want to start over?");
    EXPECT_EQ(content->getDimensions(), engine::Size(520, 320));
    EXPECT_FLOAT_EQ(content->getPositionX(), 325);
    EXPECT_FLOAT_EQ(content->getPositionY(), 320);
    EXPECT_EQ(dialog->getPanel()->getScale(), 1.0f);
    EXPECT_EQ(dialog->getPositiveLabel()->getString(), "YES");
    EXPECT_EQ(dialog->getNegativeLabel()->getString(), "NO");
    EXPECT_EQ(dialog->getPositiveLabel()->getFontFile(), "fonts/SWZ721KR.TTF");
}

TEST_F(DialogTest, YesToStartingOverGoesHomeWithAnInterstitial) {
    // The scene's own answers are recorded above; the base scene's are real here.
    auto* base = static_cast<ExtensionScene*>(scene);
    hostCalls.clear();
    // The qualified call skips FrameScene's override, which would only record the answer, and runs
    // the base scene's code. 101 is the code that the home and back key questions carry.
    base->ExtensionScene::onPositiveClick(reinterpret_cast<void*>(101));
    // The home scene is made first, and takes its banner away.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"removeAds()", "requestInterstitialAds(1)"}));
    // The scene change is only asked for by the answer; this frame starts it, and the wait below
    // lets the transition finish before the running scene is looked at.
    frame();
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    wait(0.25f);
    auto* home = dynamic_cast<HomeScene*>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getMode(), NewsBlastModeReturnHome);

    // With advertising off, none.
    closeAds = true;
    hostCalls.clear();
    // The same answer given from the home scene: its banner is still taken away, but no
    // interstitial is requested.
    home->ExtensionScene::onPositiveClick(reinterpret_cast<void*>(101));
    EXPECT_EQ(hostCalls, std::vector<std::string>{"removeAds()"});
}

}  // namespace
}  // namespace game::testing
