/*
 * Answers which application is registered, which platform it should believe it runs on and which
 * language its player reads. The overrides and the preferred language list are process-wide and
 * outlive an Application object; the constructor registers the instance. A language code from an
 * override, the device list or the locale environment goes through the same parser, and unless
 * overridden the choice among device languages asks the virtual isLanguageSupported.
 */
#include "engine/platform/Application.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine {

namespace {
Application* current = nullptr;
std::optional<Platform> platformOverride;
std::optional<std::string> languageOverride;
std::vector<std::string> preferredLanguages;

// Yields the first variable that is set and not empty, unparsed: "de_DE.UTF-8" is cut down later
// by languageFromCode, and "" becomes English there.
std::string localeLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "";
}
}  // namespace

Application::Application() {
    current = this;
}

// Unregisters only itself: if a newer instance has registered since, that one stays current.
Application::~Application() {
    if (current == this)
        current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

Platform Application::getTargetPlatform() const {
#ifdef __ANDROID__
    return platformOverride.value_or(Platform::Android);
#else
    return platformOverride.value_or(Platform::Linux);
#endif
}

void Application::setTargetPlatformOverride(Platform platform) {
    platformOverride = platform;
}

void Application::clearTargetPlatformOverride() {
    platformOverride.reset();
}

void Application::setLanguageOverride(const std::string& twoLetterCode) {
    languageOverride = twoLetterCode;
}

void Application::clearLanguageOverride() {
    languageOverride.reset();
}

LanguageType Application::languageFromCode(const std::string& code) {
    // The "C" and "POSIX" locales name no language; the system default is English.
    if (code.empty() || code == "C" || code.rfind("C.", 0) == 0 || code.rfind("POSIX", 0) == 0) {
        return LanguageType::English;
    }
    std::string two;
    // Takes at most two leading letters, lowercased: "de_CH" stops at the underscore and "DEU" at
    // the third letter, so both give "de". One letter or none matches no table entry and ends as
    // Unknown.
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || two.size() == 2)
            break;
        two += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Entry {
        const char* code;
        LanguageType language;
    };
    static constexpr Entry table[] = {
        {"en", LanguageType::English},   {"zh", LanguageType::Chinese},
        {"fr", LanguageType::French},    {"it", LanguageType::Italian},
        {"de", LanguageType::German},    {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},
        {"ko", LanguageType::Korean},    {"ja", LanguageType::Japanese},
        {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},    {"nb", LanguageType::Norwegian},
        {"no", LanguageType::Norwegian}, {"pl", LanguageType::Polish},
    };
    for (const Entry& entry : table) {
        if (two == entry.code)
            return entry.language;
    }
    return LanguageType::Unknown;
}

void Application::setPreferredLanguages(std::vector<std::string> codes) {
    preferredLanguages = std::move(codes);
}

void Application::clearPreferredLanguages() {
    preferredLanguages.clear();
}

const std::vector<std::string>& Application::getPreferredLanguages() {
    return preferredLanguages;
}

bool Application::isLanguageSupported(LanguageType language) const {
    return language != LanguageType::Unknown;
}

// An override is final even when it parses to Unknown, and neither it nor the locale is checked
// with isLanguageSupported. With preferred {"ja", "fr_CA"} and an application lacking Japanese,
// the loop passes over "ja" and returns French.
LanguageType Application::getCurrentLanguage() const {
    if (languageOverride)
        return languageFromCode(*languageOverride);
    if (preferredLanguages.empty())
        return languageFromCode(localeLanguage());
    // A phone lists languages in the order its owner put them: a second
    // language the game has beats a first one it has not.
    for (const std::string& code : preferredLanguages) {
        LanguageType language = languageFromCode(code);
        if (isLanguageSupported(language))
            return language;
    }
    return LanguageType::English;
}

}  // namespace engine
