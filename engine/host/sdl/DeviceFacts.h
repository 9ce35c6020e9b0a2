// What the device says of itself, asked of SDL, which asks the system: the
// languages its owner prefers, the folder the app may keep its files in, and
// where its asset package lies. The window host reads them as it starts
// (DeviceMain.h); nothing here decides for the game, which picks its own
// language from the list (Application::getCurrentLanguage).
#pragma once

#include <string>
#include <vector>

namespace engine {

// The languages of SDL's preferred locales, most preferred first, a locale's
// region dropped ("fr_CA" is "fr"); empty when SDL knows none (Linux's SDL
// reads LANG and LANGUAGE, and ignores the "C" locale). Android gives the
// system's list of languages.
std::vector<std::string> getDevicePreferredLanguages();
// Hands them to the application's choice of language
// (Application::setPreferredLanguages): at start-up, and again when the
// system says its languages changed.
void usePreferredLanguages();

// The folder the app keeps its settings and photos in: on Android the app's
// internal storage; on the desktop the per-user data folder SDL names
// (SDL_GetPrefPath: $XDG_DATA_HOME/brasslo/, else ~/.local/share/brasslo/,
// where the game has always kept them). Empty where the system names none or
// names it in a way the base directory rules ignore (a relative
// $XDG_DATA_HOME): FileUtils then takes its own.
std::string getDeviceWritablePath();

// The asset package the device holds: "package" beside the program, else
// none (empty): on Android the package is the APK's assets, read through the
// package source, not a folder.
std::string getDevicePackage();

}  // namespace engine
