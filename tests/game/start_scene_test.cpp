// Starting the game at any scene of its table, with a preset record: the
// normal start-up runs, then the named scene instead of the loading scene.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "SceneTest.h"
#include "app/StartOptions.h"
#include "scenes/SceneTable.h"
#include "ui/ExtensionScene.h"

namespace game::testing {
namespace {

// Demangles the object's dynamic type, so `scene` must not be null: `typeid` on a null pointer's
// target throws. The result carries any enclosing namespace, so a bare table name matches only a
// class at global scope. The demangler's buffer comes from malloc, hence `std::free`, which also
// accepts the null of a failed call.
std::string classNameOf(const engine::Scene* scene) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : "?";
    std::free(name);
    return result;
}

class StartSceneTest : public SceneTest {
  protected:
    // Start options outlive a launch, so a test that left them set would decide the first scene of
    // the next one.
    void TearDown() override {
        clearStartOptions();
        SceneTest::TearDown();
    }
    // Removes the old application, director and pooled objects before launching, so the next scene
    // comes from a complete new start-up.
    void relaunch() {
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        launch(1920, 1080);
    }
};

TEST_F(StartSceneTest, EveryNamedSceneRunsFirstAfterANormalStartWithThePresetRecord) {
    for (const SceneTableEntry& entry : sceneTable()) {
        SCOPED_TRACE(entry.name);
        std::string error;
        // Three different values, so a field written to the wrong place in the record shows.
        ASSERT_TRUE(setStartOptions({entry.name, {{4, 5, 2}}}, error)) << error;
        relaunch();
        ASSERT_NE(running(), nullptr);
        EXPECT_EQ(classNameOf(running()), entry.name);
        EXPECT_EQ(gameData.clothes, 4);
        EXPECT_EQ(gameData.car, 5);
        EXPECT_EQ(gameData.child, 2);
        // Start-up itself ran as always.
        EXPECT_NEAR(screenSize.width, 1365.333f, 1e-3);
        EXPECT_FALSE(closeAds);
        wait(0.1f);
    }
}

TEST_F(StartSceneTest, WithoutOptionsTheLoadingSceneRunsAndTheRecordIsUntouched) {
    gameData.car = 3;
    launch();
    EXPECT_EQ(classNameOf(running()), "LoadingScene");
    EXPECT_EQ(gameData.car, 3);
}

TEST_F(StartSceneTest, BadOptionsAreRefusedAndTheEarlierOnesStay) {
    std::string error;
    // A valid set goes in first: the launch at the end must still find DriveScene and clothes 1
    // after seven refusals.
    ASSERT_TRUE(setStartOptions({"DriveScene", {{1, 0, 1}}}, error));
    struct Case {
        StartOptions options;
        const char* error;
    };
    const Case cases[] = {
        {{"NoSuchScene", {}}, "no scene named 'NoSuchScene' (the scenes: LoadingScene, HomeScene"},
        {{"drivescene", {}}, "no scene named 'drivescene'"},
        {{"DriveScene", {{0, 0, 1}}}, "clothes 0 is out of range (1 to 10)"},
        {{"DriveScene", {{11, 0, 1}}}, "clothes 11 is out of range"},
        {{"DriveScene", {{1, 6, 1}}}, "car 6 is out of range (0 to 5)"},
        {{"DriveScene", {{1, -1, 1}}}, "car -1 is out of range"},
        {{"DriveScene", {{1, 0, 3}}}, "child 3 is out of range (1 to 2)"},
    };
    for (const Case& c : cases) {
        // Emptied so that no case can pass on the message of the one before.
        error.clear();
        EXPECT_FALSE(setStartOptions(c.options, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << "got '" << error << "'";
    }
    launch();
    EXPECT_EQ(classNameOf(running()), "DriveScene");
    EXPECT_EQ(gameData.clothes, 1);
}

}  // namespace
}  // namespace game::testing
