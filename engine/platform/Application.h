// The application object the host drives: launch finished, entered the
// background, will enter the foreground. A game derives from it; the
// constructor registers the instance, so the host finds it without being told.
#pragma once

#include <string>

namespace engine {

enum class Platform { Linux, Windows, Mac, Android, IPhone, IPad };

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Unknown,
};

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one registered application, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The platform the game believes it runs on: Linux on the desktop; tests
    // and the runner may pretend to be another.
    Platform getTargetPlatform() const;
    static void setTargetPlatformOverride(Platform platform);
    static void clearTargetPlatformOverride();

    // The device language: from the locale environment (LC_ALL, LC_MESSAGES,
    // LANG), unless overridden with a two-letter code.
    LanguageType getCurrentLanguage() const;
    static void setLanguageOverride(const std::string& twoLetterCode);
    static void clearLanguageOverride();
    static LanguageType languageFromCode(const std::string& code);
};

}  // namespace engine
