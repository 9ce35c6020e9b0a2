// The application object the host drives: launch finished, entered the
// background, will enter the foreground. A game derives from it; the
// constructor registers the instance, so the host finds it without being told.
#pragma once

#include <string>
#include <vector>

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

    // The platform the game believes it runs on: Android in an Android
    // build, Linux on the desktop; tests and the runner may pretend to be
    // another.
    Platform getTargetPlatform() const;
    static void setTargetPlatformOverride(Platform platform);
    static void clearTargetPlatformOverride();

    // The device language, in this order: the override (a two-letter code);
    // else the first of the device's preferred languages that the
    // application supports, or English when it supports none of them; else,
    // when the device named none, the locale environment (LC_ALL,
    // LC_MESSAGES, LANG).
    LanguageType getCurrentLanguage() const;
    static void setLanguageOverride(const std::string& twoLetterCode);
    static void clearLanguageOverride();
    static LanguageType languageFromCode(const std::string& code);

    // The languages the device prefers, most preferred first, as the host
    // learns them from the system (SDL's preferred locales): codes such as
    // "fr" or "de_CH", whose region the choice ignores. Empty: the device
    // named none.
    static void setPreferredLanguages(std::vector<std::string> codes);
    static void clearPreferredLanguages();
    static const std::vector<std::string>& getPreferredLanguages();

    // Whether the application has what a player of that language reads (its
    // pictures' language folders): the preferred languages it does not
    // support are passed over. By default every language the engine knows.
    virtual bool isLanguageSupported(LanguageType language) const;
};

}  // namespace engine
