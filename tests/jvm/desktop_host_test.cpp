// The desktop's own answers to the system functions, and the observer that
// sees every host call on either route.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "jni/AndroidLog.h"
#include "jni/ZuAds.h"
#include "jni/ZuFileUtility.h"
#include "jni/utils/ZuSystemFunction.h"

namespace fs = std::filesystem;

namespace {

using engine::testing::LogCapture;
using engine::testing::ScopedEnv;

// Gives each test an empty directory to use as home. The fixture does not touch HOME itself; tests
// that depend on it set it with ScopedEnv.
class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brasslo-home-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home = pattern;
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(home, error);
        // The director is a singleton, so the ending state that one test causes would otherwise
        // carry over into the next.
        engine::Director::destroyInstance();
    }
    // Writes to the default configuration place, .config under the home, which applies while
    // XDG_CONFIG_HOME is unset.
    void writeUserDirs(const std::string& text) {
        fs::create_directories(home / ".config");
        std::ofstream(home / ".config/user-dirs.dirs") << text;
    }
    fs::path home;
};

// The sources rank in this order: BRASSLO_PICTURES_DIR, the XDG_PICTURES_DIR variable, the
// user-dirs file, then Pictures in the home directory.
TEST_F(DesktopHostTest, TheStoragePathIsThePicturesFolder) {
    struct Case {
        const char* name;
        // In both optionals std::nullopt stands for a variable that is not set. An empty string is
        // one set to nothing, which the last row expects to be ignored.
        std::optional<std::string> override_;
        std::optional<std::string> xdgEnv;
        // Empty means that no file is written for the row.
        std::string userDirs;
        std::string expected;  // "~" stands for the home directory
    };
    // The first rows fill the lower sources too, so they prove the ranking and not just that a
    // source is read. An entry of "$HOME/" names the home itself, the user-dirs way to disable a
    // folder, so the default applies.
    const Case table[] = {
        {"override wins", "/data/shots", "/xdg/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/data/shots"},
        {"XDG variable", std::nullopt, "/xdg/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/xdg/pics"},
        {"user-dirs file", std::nullopt, std::nullopt,
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "~/Bilder"},
        {"absolute in file", std::nullopt, std::nullopt, "XDG_PICTURES_DIR=\"/srv/photos\"\n",
         "/srv/photos"},
        {"disabled in file", std::nullopt, std::nullopt, "XDG_PICTURES_DIR=\"$HOME/\"\n",
         "~/Pictures"},
        {"no file", std::nullopt, std::nullopt, "", "~/Pictures"},
        {"empty override ignored", "", std::nullopt, "", "~/Pictures"},
    };
    ScopedEnv homeEnv("HOME", home.string());
    // Keeps the configuration of the user running the tests out of the result.
    ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        ScopedEnv overrideEnv("BRASSLO_PICTURES_DIR", c.override_);
        ScopedEnv xdg("XDG_PICTURES_DIR", c.xdgEnv);
        // Clears the previous row's file, without which the "no file" row would still find one.
        // Removing a file that does not exist is no error.
        fs::remove(home / ".config/user-dirs.dirs");
        if (!c.userDirs.empty())
            writeUserDirs(c.userDirs);
        std::string expected = c.expected;
        // With a home of /tmp/h, "~/Bilder" becomes /tmp/h/Bilder, while "/srv/photos" stays as it
        // is.
        if (expected.rfind("~", 0) == 0)
            expected = home.string() + expected.substr(1);
        EXPECT_EQ(ZuSystemFunction().getSdCardPath(), expected);
        // The file utility must give the same answer as the system function.
        EXPECT_EQ(ZuFileUtility::getStoragePath(), expected);
    }
}

// The file exists under cfg alone, with both variables unset. If XDG_CONFIG_HOME were ignored, the
// answer would be Pictures and not Fotos.
TEST_F(DesktopHostTest, XdgConfigHomeLocatesTheUserDirsFile) {
    ScopedEnv homeEnv("HOME", home.string());
    ScopedEnv overrideEnv("BRASSLO_PICTURES_DIR", std::nullopt);
    ScopedEnv xdg("XDG_PICTURES_DIR", std::nullopt);
    ScopedEnv configEnv("XDG_CONFIG_HOME", (home / "cfg").string());
    fs::create_directories(home / "cfg");
    std::ofstream(home / "cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(ZuSystemFunction().getSdCardPath(), (home / "Fotos").string());
}

// The Android log writes to the engine's log too: one line means the
// request reached no Android host.
TEST_F(DesktopHostTest, HostRequestsBecomeOneLogLineEachAndReachNoAndroidHost) {
    LogCapture log;
    ZuSystemFunction functions;
    // The lambdas hold functions by reference, so it is declared before them. rating and rateUs
    // expect the same line, and the mail lines name the subject "S" but not the body "B".
    const std::pair<const char*, std::function<void()>> table[] = {
        {"desktop host: would show the more-games page", [&] { functions.showMoreGame(); }},
        {"desktop host: would open the rating page", [&] { functions.rating(); }},
        {"desktop host: would open the rating page", [&] { functions.rateUs(); }},
        {"desktop host: would open the contact mail", [&] { functions.contactUs(); }},
        {"desktop host: would open the store page of com.x",
         [&] { functions.go2MarketDetail("com.x"); }},
        {"desktop host: would open a mail \"S\"", [&] { functions.sendEmail("S", "B"); }},
        {"desktop host: would show the alert \"A\"", [&] { functions.popAlertDialog("A"); }},
        {"desktop host: would mail \"S\" with the asset a.png",
         [&] { functions.sendEmailAndAssetPic("S", "B", "a.png"); }},
        {"desktop host: would mail \"S\" with the file /f.jpg",
         [&] { functions.sendEmailAndFilePic("S", "B", "/f.jpg"); }},
        {"desktop host: would show the news blast",
         [&] { functions.showNewsBlast(NewsBlastModeLaunch); }},
        {"desktop host: would add /p/1.jpg to the media index",
         [&] { functions.refreshDCIM("/p/1.jpg"); }},
        // The album save's own dialog has told the player already.
        {"desktop host: would show \"Saved!\" [OK]",
         [&] { functions.createDialog("Saved!", "OK"); }},
    };
    for (const auto& [line, call] : table) {
        // Without this the lines of earlier rows would pile up and the one-line comparison would
        // fail.
        log.clear();
        call();
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    }
    log.clear();
    EXPECT_TRUE(functions.checkNetworkAvailable());
    EXPECT_TRUE(functions.isTabletAvailable());
    EXPECT_EQ(functions.densityScale(), 1.0f);
    // The three queries may log, but not in the Android form, which would mean they had tried the
    // bridge.
    for (const std::string& line : log.lines())
        EXPECT_FALSE(androidlog::parse(line)) << line;
}

TEST_F(DesktopHostTest, EndSessionEndsTheGame) {
    LogCapture log;
    // Checked first, so that the true below is known to come from endSession.
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
    ZuSystemFunction().endSession();
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"desktop host: end the session"});
}

// Covers the system functions and the advertising requests with one sink, as both report under the
// event name "host".
TEST_F(DesktopHostTest, EveryHostCallIsReportedWithItsArguments) {
    std::vector<std::string> seen;
    int sink =
        engine::addReportSink([&](const std::string& event, const engine::ReportFields& fields) {
            if (event != "host")
                return;
            // The first field carries the function's name and the others its arguments in order,
            // so showNewsBlast becomes "showNewsBlast arg1=[2]". The brackets make empty or padded
            // values visible.
            std::string line = fields[0].second.toText();
            for (size_t i = 1; i < fields.size(); ++i)
                line += " " + fields[i].first + "=[" + fields[i].second.toText() + "]";
            seen.push_back(line);
        });
    LogCapture log;
    ZuSystemFunction functions;
    functions.showMoreGame();
    functions.sendEmailAndFilePic("S", "B", "/f.jpg");
    functions.showNewsBlast(NewsBlastModeReturnHome);
    functions.createDialog("saved", "OK");
    ZuAds ads;
    ads.requestInterstitialAds(1);
    ads.setAdsVisibility(true);
    // The sink writes to the local list seen, so it must be gone before the test ends. The
    // showMoreGame call that follows must therefore not appear in the list, where the name stands
    // once.
    engine::removeReportSink(sink);
    functions.showMoreGame();
    // This fixture does not reset the advertising state as BridgeTest does, so the manager and the
    // flag raised by setAdsVisibility(true) are put back by hand.
    ZuAds::destroy();
    ZuAds::bannerAdVisibility = false;
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "showMoreGame",
                        "sendEmailAndFilePic arg1=[S] arg2=[B] arg3=[/f.jpg]",
                        "showNewsBlast arg1=[2]",
                        "createDialog arg1=[saved] arg2=[OK]",
                        "requestInterstitialAds arg1=[1]",
                        "setAdsVisibility arg1=[true]",
                    }));
}

}  // namespace
