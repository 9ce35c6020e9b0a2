/*
 * Checks how an application registers itself, which platform it reports and how it settles on a
 * language. The language tests feed three sources, an override, the device's preferred list and
 * the locale environment, and pin their order: override first, then the list, then the
 * environment. The overrides and the list are static settings that outlive an application object,
 * so the tests that set them clear them again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/Application.h"

namespace engine::testing {
namespace {

// The least that makes Application concrete; the language and platform answers under test are the
// base class's own.
class TestApp : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Application, RegistersItselfAndReportsLinuxUnlessTold) {
    {
        // The inner block ends the object's life, so the check after it sees what destruction
        // leaves behind: no registered instance.
        TestApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.getTargetPlatform(), Platform::Linux);
        Application::setTargetPlatformOverride(Platform::Android);
        EXPECT_EQ(app.getTargetPlatform(), Platform::Android);
        Application::clearTargetPlatformOverride();
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, LanguageFromLocaleStrings) {
    // "C" and "POSIX" name no language and count as English, while a code that is merely not
    // known, "xx_YY", gives Unknown instead of falling back to English.
    struct Case {
        const char* locale;
        LanguageType language;
    } cases[] = {
        {"fr_FR.UTF-8", LanguageType::French}, {"de", LanguageType::German},
        {"es_ES", LanguageType::Spanish},      {"zh_CN.UTF-8", LanguageType::Chinese},
        {"nl_NL", LanguageType::Dutch},        {"ja_JP", LanguageType::Japanese},
        {"C.UTF-8", LanguageType::English},    {"POSIX", LanguageType::English},
        {"", LanguageType::English},           {"xx_YY", LanguageType::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::languageFromCode(c.locale), c.language) << c.locale;
    }
}

TEST(Application, LanguageOverrideWinsOverTheEnvironment) {
    TestApp app;
    Application::setLanguageOverride("fr");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::French);
    Application::clearLanguageOverride();
}

// An application with pictures in a few languages, as a game has them.
class FewLanguagesApp : public TestApp {
  public:
    // A set's count is 0 or 1, which turns into the bool.
    bool isLanguageSupported(LanguageType language) const override {
        return std::set<LanguageType>{LanguageType::English, LanguageType::French,
                                      LanguageType::German, LanguageType::Spanish}
            .count(language);
    }
};

TEST(Application, TheFirstPreferredLanguageTheApplicationHasWins) {
    struct Case {
        const char* what;
        std::vector<std::string> preferred;  // as the device lists them
        std::optional<std::string> lcAll, lang;
        LanguageType language;
    };
    // When a list is given but nothing in it is supported, the answer is English and the
    // environment is not asked: "ja", "xx" with LC_ALL at French still gives English. Only an
    // empty list lets LC_ALL, then LANG, decide.
    const Case cases[] = {
        {"the first", {"fr", "de"}, "es_ES", {}, LanguageType::French},
        {"the first one it has", {"pt", "nl", "de"}, {}, {}, LanguageType::German},
        {"a region is ignored", {"de_CH", "fr_FR"}, {}, {}, LanguageType::German},
        {"a script tag too", {"es-419"}, {}, {}, LanguageType::Spanish},
        {"English listed first is English", {"en", "fr"}, {}, {}, LanguageType::English},
        {"none it has: English, not the environment",
         {"ja", "xx"},
         "fr_FR.UTF-8",
         {},
         LanguageType::English},
        {"no list: the environment", {}, "es_ES.UTF-8", "de_DE", LanguageType::Spanish},
        {"no list: LANG when nothing else", {}, {}, "de_DE.UTF-8", LanguageType::German},
        {"no list, no environment: English", {}, {}, {}, LanguageType::English},
    };
    FewLanguagesApp app;
    // Cleared for the whole table, or a value from the machine running the tests could decide the
    // rows that expect LANG or nothing to count.
    testing::ScopedEnv messages("LC_MESSAGES", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew per row, so the old values are back before the next row sets its own.
        testing::ScopedEnv lcAll("LC_ALL", c.lcAll);
        testing::ScopedEnv lang("LANG", c.lang);
        Application::setPreferredLanguages(c.preferred);
        EXPECT_EQ(app.getCurrentLanguage(), c.language);
    }
    // The override still wins over the device's list.
    Application::setPreferredLanguages({"fr"});
    Application::setLanguageOverride("de");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::German);
    Application::clearLanguageOverride();
    Application::clearPreferredLanguages();
}

TEST(Application, ByDefaultEveryLanguageTheEngineKnowsIsSupported) {
    TestApp app;
    // "xx" is unknown and skipped. Dutch, which FewLanguagesApp refuses, then wins over the French
    // behind it.
    Application::setPreferredLanguages({"xx", "nl", "fr"});
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::Dutch);
    Application::clearPreferredLanguages();
}

}  // namespace
}  // namespace engine::testing
