// The scene table is the game's playing order, and the one move on along it
// follows the table.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "SceneTest.h"
#include "engine/base/Report.h"
#include "scenes/SceneTable.h"
#include "ui/ExtensionScene.h"

namespace game::testing {
namespace {

using SceneChainTest = SceneTest;

TEST_F(SceneChainTest, TheTableIsTheGamesOrder) {
    // Written out by hand: the order a child plays, and how each scene
    // hands over to the next (the cut-scene's slide and the outfit choice's
    // straight cut among them).
    const std::string expected =
        "LoadingScene at-once silent\n"
        "HomeScene slide silent\n"
        "PersonChooseScene at-once next\n"
        "CarChooseScene slide next\n"
        "PuzzleScene slide next\n"
        "DriveScene slide next\n"
        "FireScene slide next\n"
        "DropScene slide next\n"
        "DoctorScene slide next\n"
        "VictoryScene\n";
    EXPECT_EQ(sceneChainText(), expected);

    EXPECT_STREQ(::sceneAfter("DropScene")->name, "DoctorScene");
    EXPECT_STREQ(::sceneAfter("LoadingScene")->name, "HomeScene");
    EXPECT_EQ(::sceneAfter("VictoryScene"), nullptr);
    EXPECT_EQ(::sceneAfter("NoSuchScene"), nullptr);
}

TEST_F(SceneChainTest, EachSceneMovesOnToTheNextRowAndTheLastNowhere) {
    launch();
    std::vector<std::string> arrived;
    int sink = engine::addReportSink(
        [&arrived](const std::string& event, const engine::ReportFields& fields) {
            if (event == "scene")
                arrived.push_back(fields[0].second.toText());
        });
    for (const SceneTableEntry& entry : sceneTable()) {
        SCOPED_TRACE(entry.name);
        ExtensionScene* scene = entry.create();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(engine::getClassName(typeid(*scene)), entry.name);
        show(scene);
        arrived.clear();
        const SceneTableEntry* next = ::sceneAfter(entry.name);
        EXPECT_EQ(scene->goToNextScene(), next != nullptr);
        wait(0.5f);
        if (!next) {
            EXPECT_TRUE(arrived.empty());
            EXPECT_FALSE(scene->isLeaving());
            continue;
        }
        std::vector<std::string> expected{next->name};
        if (entry.nextEntry == SceneEntry::SlideFromRight)
            expected.insert(expected.begin(), "TransitionSlideInR");
        EXPECT_EQ(arrived, expected);
    }
    engine::removeReportSink(sink);
}

}  // namespace
}  // namespace game::testing
