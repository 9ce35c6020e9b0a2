// Resource look-up with its folder fall-back, edge anchoring, and the
// geometry and time helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameTest.h"
#include "app/GameDelegate.h"
#include "engine/scene/Node.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

class UtilsTest : public GameTest {
  protected:
    // The application goes before the base fixture tidies up. Left to the member's own destructor,
    // it would outlive that step.
    void TearDown() override {
        app.reset();
        GameTest::TearDown();
    }
    // Made with the fixture, because the language look-up needs an application to ask. Tests about
    // having none, or about the game's own delegate, reset it first.
    std::unique_ptr<TestApplication> app = std::make_unique<TestApplication>();
};

// Eight codes come back as themselves and each other one here becomes "en", including real
// languages such as Dutch and Japanese and the made-up "xx".
TEST_F(UtilsTest, LanguageCodes) {
    struct Case {
        const char* device;
        const char* code;
    };
    const Case cases[] = {
        {"zh", "zh"}, {"fr", "fr"}, {"it", "it"}, {"de", "de"}, {"es", "es"}, {"ru", "ru"},
        {"ko", "ko"}, {"en", "en"}, {"nl", "en"}, {"ja", "en"}, {"hu", "en"}, {"pt", "en"},
        {"ar", "en"}, {"nb", "en"}, {"pl", "en"}, {"xx", "en"},
    };
    for (const Case& c : cases) {
        engine::Application::setLanguageOverride(c.device);
        EXPECT_STREQ(Utils::getLanguageType(), c.code) << c.device;
    }
}

// The device lists its owner's languages; the game shows the first it has
// pictures for, or English.
TEST_F(UtilsTest, TheDevicesFirstLanguageTheGameHasPicturesForWins) {
    // The fixture's application makes room for the game's own delegate, whose choice among the
    // preferred languages is what is tested.
    app.reset();
    GameDelegate game;
    struct Case {
        std::vector<std::string> preferred;
        const char* code;
    };
    // The list is walked in order and the region after the underscore does not count: in pt_BR,
    // nl, es_ES the first two have no pictures, so the answer is "es". English is a match like the
    // others, not only the last resort, so en_GB before fr gives "en".
    const Case cases[] = {
        {{"de_AT", "fr"}, "de"},    {{"pt_BR", "nl", "es_ES"}, "es"}, {{"ja", "ko_KR"}, "ko"},
        {{"hu", "pl", "ar"}, "en"}, {{"en_GB", "fr"}, "en"},          {{"zh_TW"}, "zh"},
        {{"nb", "it"}, "it"},
    };
    for (const Case& c : cases) {
        engine::Application::setPreferredLanguages(c.preferred);
        EXPECT_STREQ(Utils::getLanguageType(), c.code) << c.preferred.front();
    }
    // The language's folder is where its pictures are found.
    writeFile(package / "UI-es/title.png", "png");
    writeFile(package / "UI/title.png", "png");
    // Portuguese is passed over and es_MX leads to the folder UI-es, which wins although the plain
    // UI folder holds the picture too.
    engine::Application::setPreferredLanguages({"pt", "es_MX"});
    EXPECT_EQ(Utils::getUIFilePath("title.png"), "UI-es/title.png");
    // The list is not tied to this delegate, so it is cleared to keep it from steering later
    // tests.
    engine::Application::clearPreferredLanguages();
}

TEST_F(UtilsTest, WithoutAnApplicationTheLanguageIsEnglish) {
    app.reset();
    // The override has no effect without an application: the answer is "en", not "fr".
    engine::Application::setLanguageOverride("fr");
    LogCapture log;
    EXPECT_STREQ(Utils::getLanguageType(), "en");
    EXPECT_STREQ(Utils::getLanguageType(), "en");
    // Two calls may log at most once between them. None is accepted too, so the test does not
    // depend on whether the message was already given earlier in the process.
    EXPECT_LE(log.count("no application"), 1);
}

TEST_F(UtilsTest, PicturePathFallsBackThroughTheFolders) {
    struct Case {
        const char* what;
        const char* language;
        int resourceType;
        std::vector<const char*> present;  // folders holding the picture
        const char* expected;
    };
    // The order is HD with language, HD, language, plain root, and the first two are tried only
    // when resourceType is 1. HD thus beats language: with UI-HD and UI-fr both present, the HD
    // picture is taken. The folder of another language is not searched, so a French device ignores
    // UI-en and gets the plain root, whether or not the picture is there.
    const Case cases[] = {
        {"language folder first", "fr", 0, {"UI-fr", "UI"}, "UI-fr/a/b.png"},
        {"plain root next", "fr", 0, {"UI"}, "UI/a/b.png"},
        {"nowhere: the root, unchecked", "fr", 0, {}, "UI/a/b.png"},
        {"English looks in UI-en first", "en", 0, {"UI-en", "UI"}, "UI-en/a/b.png"},
        {"Dutch is English", "nl", 0, {"UI-nl", "UI-en"}, "UI-en/a/b.png"},
        {"HD and language together win",
         "fr",
         1,
         {"UI-HD-fr", "UI-HD", "UI-fr"},
         "UI-HD-fr/a/b.png"},
        {"HD over language", "fr", 1, {"UI-HD", "UI-fr"}, "UI-HD/a/b.png"},
        {"language when no HD picture", "fr", 1, {"UI-fr", "UI"}, "UI-fr/a/b.png"},
        {"HD folders ignored for normal resources", "fr", 0, {"UI-HD-fr", "UI-HD"}, "UI/a/b.png"},
        {"HD, nowhere: the plain root", "fr", 1, {"UI-en"}, "UI/a/b.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so folders written for an earlier one cannot satisfy the
        // look-up.
        TempDir dir;
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        for (const char* folder : c.present)
            writeFile(dir / (std::string(folder) + "/a/b.png"), "png");
        engine::Application::setLanguageOverride(c.language);
        resourceType = c.resourceType;
        EXPECT_EQ(Utils::getUIFilePath("a/b.png"), c.expected);
    }
}

TEST_F(UtilsTest, ContentRootAndMissingPictures) {
    engine::Application::setLanguageOverride("de");
    writeFile(package / "Content-de/x.png", "png");
    // The content root has the same language folder and the same unchecked fall-back as the UI
    // root.
    EXPECT_EQ(Utils::getContentFilePath("x.png"), "Content-de/x.png");
    EXPECT_EQ(Utils::getContentFilePath("y.png"), "Content/y.png");

    LogCapture log;
    // A null name counts as an empty one: the bare root comes back and the log notes it once.
    EXPECT_EQ(Utils::getUIFilePath(nullptr), "UI/");
    EXPECT_EQ(log.count("no picture name"), 1);
    // The core has no picture loader: a sprite or texture of a missing
    // picture is null, not a crash.
    EXPECT_EQ(Utils::getUISprite("nothing.png"), nullptr);
    EXPECT_EQ(Utils::getUITexture("nothing.png"), nullptr);
    EXPECT_EQ(Utils::getContentSprite(nullptr), nullptr);
    EXPECT_EQ(Utils::getContentTexture("nothing.png"), nullptr);
}

TEST_F(UtilsTest, IsExistFileTakesTheLiteralPath) {
    // The file exists in the package, so only the form of the path decides: the full path is
    // found, while the relative one is not, because the resource root is not consulted.
    writeFile(package / "UI/here.png", "png");
    EXPECT_TRUE(Utils::isExistFile((package / "UI/here.png").c_str()));
    EXPECT_FALSE(Utils::isExistFile("UI/here.png"));  // no look-up through the package
    EXPECT_FALSE(Utils::isExistFile((package / "UI/gone.png").c_str()));
    EXPECT_FALSE(Utils::isExistFile(""));
    EXPECT_FALSE(Utils::isExistFile(nullptr));
}

// A position in design units with its two paddings, and in `ex` and `ey` the point expected on the
// current screen.
struct AnchorCase {
    float x, y;
    PaddingTypeX px;
    PaddingTypeY py;
    float ex, ey;
};

// Runs a table against the `design_size`, `screenSize` and `resourceType` in force, so the caller
// sets these first. The trace prints the paddings as their enum numbers.
void expectAnchors(const std::vector<AnchorCase>& cases) {
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " / " +
                     std::to_string(c.px) + ", " + std::to_string(c.py));
        engine::Point p = ccpUI(c.x, c.y, c.px, c.py);
        EXPECT_NEAR(p.x, c.ex, 1e-3f);
        EXPECT_NEAR(p.y, c.ey, 1e-3f);
    }
}

// Left padding keeps x, right padding keeps the distance to the right edge: 959 is 68 short of
// 1027, so it lands at 1365.333 - 68 = 1297.333. Centring ignores the given coordinate, which is
// why 0 and 513 both give 682.667. A padding of 0 leaves the point as it is. The height equals the
// design height, so top and bottom change nothing here.
TEST_F(UtilsTest, AnchorsOnAWideScreen) {
    design_size = engine::Size(1027, 768);
    screenSize = engine::Size(1920.0f / 1.40625f, 768);
    expectAnchors({
        {58, 706, PaddingLeft, PaddingTop, 58, 706},
        {959, 706, PaddingRight, PaddingTop, 1297.333f, 706},
        {513, 512, PaddingCenterX, PaddingTop, 682.667f, 512},
        {262, 115, PaddingLeft, PaddingBottom, 262, 115},
        {0, 82, PaddingCenterX, PaddingBottom, 682.667f, 82},
        {513, 82, PaddingCenterX, PaddingBottom, 682.667f, 82},
        {10, 20, PaddingRight, PaddingCenterY, 348.333f, 384},
        {10, 20, static_cast<PaddingTypeX>(0), static_cast<PaddingTypeY>(0), 10, 20},
    });
    EXPECT_FLOAT_EQ(contentSizeScaleRate(), 1.0f);
}

// On a screen of the design size the edge paddings return the point unchanged. Centring still
// replaces it: 513 becomes 513.5, the exact middle.
TEST_F(UtilsTest, AnchorsOnTheDesignSizedScreen) {
    design_size = engine::Size(1027, 768);
    screenSize = engine::Size(1027, 768);
    expectAnchors({
        {58, 706, PaddingLeft, PaddingTop, 58, 706},
        {959, 706, PaddingRight, PaddingTop, 959, 706},
        {262, 115, PaddingRight, PaddingBottom, 262, 115},
        {513, 512, PaddingCenterX, PaddingTop, 513.5f, 512},
        {58, 706, PaddingLeft, PaddingCenterY, 58, 384},
    });
}

// Distances are kept in design units and doubled at the end. The top case is 768 - 706 = 62 below
// the edge, so y is 2 * (770.25 - 62) = 1416.5; the bottom case is simply 2 * 706 = 1412.
TEST_F(UtilsTest, AnchorsWithHdResources) {
    resourceType = 1;
    design_size = engine::Size(1027, 768);
    screenSize = engine::Size(2054, 1540.5f);  // a large iPad with HD allowed
    const float halfHeight = 1540.5f / 2;
    expectAnchors({
        {58, 706, PaddingLeft, PaddingTop, 116, 2 * (halfHeight - 62)},
        {959, 706, PaddingRight, PaddingBottom, 2 * (1027 - 68), 1412},
        {0, 0, PaddingCenterX, PaddingCenterY, 1027, halfHeight},
    });
    EXPECT_FLOAT_EQ(contentSizeScaleRate(), 2.0f);
}

// Angles run clockwise from straight up: right is 90, down is 180. Straight left gives 270, yet
// down and left gives -135 rather than 225, so callers must not expect a single range such as 0 to
// 360. Two equal points give 0.
TEST_F(UtilsTest, Angles) {
    struct Case {
        engine::Point to;
        float degrees;
    };
    const Case cases[] = {
        {{-5, 0}, 270}, {{5, 0}, 90},        {{0, -5}, 180},  {{0, 0}, 0},
        {{0, 5}, 0},    {{-5, -5}, -135.0f}, {{5, 5}, 45.0f}, {{5, -5}, 135.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        EXPECT_NEAR(Utils::getAngle(engine::Point(0, 0), c.to), c.degrees, 1e-3f);
        // Only the difference counts.
        EXPECT_NEAR(Utils::getAngle(engine::Point(100, 50), engine::Point(100, 50) + c.to),
                    c.degrees, 1e-3f);
    }
    // The rounded constant shows: a quarter turn is not exactly 90.
    EXPECT_FLOAT_EQ(Utils::getAngle({0, 0}, {1, 1}), std::atan2(1.0f, 1.0f) * 180.0f / 3.14159f);
}

TEST_F(UtilsTest, CurrentTimeWrapsToThirtyTwoBits) {
    constexpr int64_t kWrap = int64_t{1} << 32;  // milliseconds
    struct Case {
        const char* what;
        int64_t startMillis;
        int32_t first, second;  // readings at the start and one second later
    };
    // The reading is the low 32 bits of the milliseconds, taken as signed. For the ordinary day,
    // 396 wraps are 1,700,807,049,216, so 1,700,000,000,000 reads as -807,049,216. A reading may
    // therefore be negative, and a later one smaller than an earlier one.
    const Case cases[] = {
        {"just below the 32-bit wrap", kWrap - 500, -500, 500},
        {"from the signed maximum to the minimum", (int64_t{1} << 31) - 400, INT32_MAX - 399,
         INT32_MIN + 600},
        {"an ordinary day", 1'700'000'000'000, -807'049'216, -807'048'216},
        {"far beyond several wraps", 5 * kWrap + 123, 123, 1123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock counts microseconds. The extra 999 is just short of another millisecond, so a
        // reading that rounded instead of cutting off would be one too high.
        engine::Clock::getInstance().useSimulatedTime(c.startMillis * 1000 + 999);
        int32_t first = Utils::getCurrentTime();
        engine::Clock::getInstance().advance(1.0);
        int32_t second = Utils::getCurrentTime();
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        // Across the signed wrap an ordinary int subtraction would overflow, so readings are to be
        // compared through this function, not with a minus sign.
        EXPECT_EQ(Utils::millisBetween(first, second), 1000);
        EXPECT_EQ(Utils::millisBetween(second, first), -1000) << "read the other way round";
    }
}

TEST_F(UtilsTest, TheMillisecondsBetweenTwoReadingsCrossTheWrap) {
    struct Case {
        int from, to, millis;
    };
    // The fourth case is 100 ms up to the signed wrap and 100 beyond it, 200 in all. The signed
    // result can tell forward from backward only while the gap stays below 2^31 ms, about 24.8
    // days; the 2,000,000,000 case lies just inside.
    const Case cases[] = {
        {100, 350, 250},
        {350, 100, -250},
        {-500, 500, 1000},                       // across zero
        {INT32_MAX - 99, INT32_MIN + 100, 200},  // across the signed wrap
        {INT32_MIN + 100, INT32_MAX - 99, -200},
        {0, 2'000'000'000, 2'000'000'000},  // 23 days
        {7, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::millisBetween(c.from, c.to), c.millis) << c.from << " to " << c.to;
}

TEST_F(UtilsTest, CentreAndDesignUnits) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(300, 51));
    node->setScale(3.0f);  // its own box: the scale does not count
    EXPECT_EQ(centreOf(node), engine::Point(150, 25.5f));
    resourceType = 0;
    EXPECT_EQ(scaled(engine::Point(12, -7)), engine::Point(12, -7));
    resourceType = 1;
    EXPECT_EQ(scaled(engine::Point(12, -7)), engine::Point(24, -14));
    // Back to normal resources, since the value is global.
    resourceType = 0;
}

TEST_F(UtilsTest, WorldRectMovesTheOriginOnly) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    parent->setPosition(engine::Point(100, 200));
    parent->setScale(2.0f);
    child->setContentSize(engine::Size(10, 20));
    child->setAnchorPoint(engine::Point(0.5f, 0.5f));
    child->setPosition(engine::Point(30, 40));
    // The origin goes through the parent, 100 + 2 * 25 = 150 and 200 + 2 * 30 = 260, but the size
    // stays the node's own 10 x 20. Code that needs the area covered on screen must use
    // `drawnWorldRect`.
    engine::Rect world = Utils::convertToWorldRect(child);
    // Box in the parent: (25, 30) 10 x 20; the parent doubles and moves it.
    EXPECT_EQ(world, engine::Rect(150, 260, 10, 20));
    // As drawn, the parent's scale reaches the size too.
    EXPECT_EQ(Utils::drawnWorldRect(child), engine::Rect(150, 260, 20, 40));

    // A node without a parent is accepted: its own position already is the world origin.
    engine::Node* loose = engine::Node::create();
    loose->setContentSize(engine::Size(4, 6));
    loose->setPosition(engine::Point(7, 8));
    EXPECT_EQ(Utils::convertToWorldRect(loose), engine::Rect(7, 8, 4, 6));

    LogCapture log;
    EXPECT_EQ(Utils::convertToWorldRect(nullptr), engine::Rect());
    EXPECT_EQ(log.count("convertToWorldRect"), 1);
}

TEST_F(UtilsTest, CollisionAndDirection) {
    // Touching counts: a distance of 2 equals the radii 1 + 1 and collides, a hair more does not.
    // By the same rule two circles of radius zero collide when their centres coincide.
    EXPECT_TRUE(Utils::isCollision({0, 0}, 1, {2, 0}, 1));
    EXPECT_FALSE(Utils::isCollision({0, 0}, 1, {2.0001f, 0}, 1));
    EXPECT_TRUE(Utils::isCollision({0, 0}, 0, {0, 0}, 0));

    Utils::srand48(42);
    for (int i = 0; i < 200; ++i) {
        engine::Point d = Utils::createDirection();
        float length = d.length();
        // A length of zero is allowed because both draws can come out as 0, and such a vector has
        // no direction to scale to 0.2.
        EXPECT_TRUE(std::fabs(length - 0.2f) < 1e-5f || length == 0.0f) << length;
    }
    // Two draws per direction, each (draw mod 200) - 100.
    Utils::srand48(7);
    long x = Utils::lrand48() % 200 - 100;
    long y = Utils::lrand48() % 200 - 100;
    // The same seed replays the two draws taken above, x first and then y.
    Utils::srand48(7);
    engine::Point d = Utils::createDirection();
    // Multiplied by the length instead of divided, so the check also holds for a zero vector. With
    // x = 30 and y = 40 the length is 50 and d.x is 0.12, and 0.12 * 50 = 6 = 0.2 * 30.
    EXPECT_NEAR(d.x * std::sqrt(float(x * x + y * y)), 0.2f * x, 1e-4f);
    EXPECT_NEAR(d.y * std::sqrt(float(x * x + y * y)), 0.2f * y, 1e-4f);
}

}  // namespace
}  // namespace game::testing
