/*
 * Checks that an Application registers itself for its lifetime, reports a platform and maps locale
 * strings to languages, and that the static overrides, which outlive the object and so are cleared
 * by the test that sets them, win over the real values.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"

namespace engine::testing {
namespace {

class TestApp : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Application, RegistersItselfAndReportsLinuxUnlessTold) {
    {
        // The inner scope ends the app's life before the last check, which expects the
        // registration to be gone with it.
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
    // C, POSIX and an empty string count as English, while a code that is well formed but names no
    // language, xx_YY, gives Unknown.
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

}  // namespace
}  // namespace engine::testing
