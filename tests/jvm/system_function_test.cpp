// The system-function bridge inside a real VM: the game-facing calls on the
// Android route, the host's registration and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "JvmFixture.h"
#include "TempDir.h"
#include "app/GameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "jni/Zu_JNI_Helper.h"
#include "jni/utils/SystemFunctionManager.h"
#include "jni/utils/ZuSystemFunction.h"

namespace jvmtest {
namespace {

// Makes the game's calls on ZuSystemFunction and checks both ends of the bridge: the Android log
// when a call cannot be made, and the calls the Java host records when it can. A call gets through
// after two steps: startActivity hands over the VM, and registerHost gives the manager a host
// whose methods it looks up. Tests leave out, repeat or undo these steps to show what follows.
// Reading the log or the host's calls also empties them, so tests often take them after the setup
// to keep its entries out of later checks. JniHelperTest covers the VM pointer, thread attachment
// and references underneath.
constexpr int error = ANDROID_LOG_ERROR;
constexpr const char* host = "com/common/android/jni/ZuSystemFunction";

// Bridge lines share one tag and the error priority, progress messages included, so the tests
// spell out just the text.
LogLine fromJni(const std::string& message) {
    return {error, "from jni", message};
}

// Engine log lines, for the one operation that writes there.
class EngineLogCapture {
  public:
    // The sink holds this object's address, so the destructor must remove it before lines goes
    // away.
    EngineLogCapture() {
        id_ = engine::addLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~EngineLogCapture() { engine::removeLogSink(id_); }
    std::vector<std::string> lines;

  private:
    int id_;
};

// A row serves two tests, one before and one after registration, so both expectations for a call
// stay together.
struct VoidCase {
    const char* name;
    std::function<void(ZuSystemFunction&)> call;
    const char* failureLine;
    // What the host receives once registered.
    std::vector<std::string> hostCalls;
};

// Names on the two sides need not match: sendEmail arrives as sendMailByIntent, and rating and
// rateUs both arrive as rating(). The failure lines have a spelling of their own as well, such as
// doNewsBlast for showNewsBlast. The check mark in the mail body takes three bytes in UTF-8 and
// shows that text beyond ASCII arrives intact.
const std::vector<VoidCase>& voidCases() {
    static const std::vector<VoidCase> cases = {
        {"sendEmail",
         [](ZuSystemFunction& f) { f.sendEmail("Subject", "Body ✓"); },
         "SystemFunctionManager::sendEmail() failed!",
         {"sendMailByIntent(Subject, Body ✓)"}},
        {"popAlertDialog",
         [](ZuSystemFunction& f) { f.popAlertDialog("Careful"); },
         "SystemFunctionManager::popAlertDialog() failed!",
         {"popAlertDialog(Careful)"}},
        {"showMoreGame",
         [](ZuSystemFunction& f) { f.showMoreGame(); },
         "SystemFunctionManager::showMoreGame() failed!",
         {"showMoreGame()"}},
        {"rating",
         [](ZuSystemFunction& f) { f.rating(); },
         "SystemFunctionManager::rating() failed!",
         {"rating()"}},
        {"go2MarketDetail",
         [](ZuSystemFunction& f) { f.go2MarketDetail("com.example.game"); },
         "SystemFunctionManager::Go2MarketDetail() failed!",
         {"go2MarketDetail(com.example.game)"}},
        {"contactUs",
         [](ZuSystemFunction& f) { f.contactUs(); },
         "SystemFunctionManager::ContactUs() failed!",
         {"contactUs()"}},
        {"sendEmailAndAssetPic",
         [](ZuSystemFunction& f) { f.sendEmailAndAssetPic("S", "B", "UI/pic.png"); },
         "SystemFunctionManager::sendEmailAndAssetPic() failed!",
         {"sendEmailAndAssetPic(S, B, UI/pic.png)"}},
        {"sendEmailAndFilePic",
         [](ZuSystemFunction& f) { f.sendEmailAndFilePic("S", "B", "/sdcard/p.jpg"); },
         "SystemFunctionManager::sendEmailAndFilePic() failed!",
         {"sendEmailAndFilePic(S, B, /sdcard/p.jpg)"}},
        {"rateUs",
         [](ZuSystemFunction& f) { f.rateUs(); },
         "SystemFunctionManager::rateUs() failed!",
         {"rating()"}},
        {"showNewsBlast(mode)",
         [](ZuSystemFunction& f) { f.showNewsBlast(NewsBlastModeReturnHome); },
         "SystemFunctionManager::doNewsBlast() failed!",
         {"newsBlast()"}},
        {"endSession",
         [](ZuSystemFunction& f) { f.endSession(); },
         "SystemFunctionManager::endSession() failed!",
         {"endSession()"}},
        {"refreshDCIM",
         [](ZuSystemFunction& f) { f.refreshDCIM("/sdcard/Brasslo/1.jpg"); },
         "SystemFunctionManager::refreshDCIM() failed!",
         {"refreshDCIM(/sdcard/Brasslo/1.jpg)"}},
    };
    return cases;
}

class SystemFunctionTest : public BridgeTest {};

TEST_F(SystemFunctionTest, BeforeRegistrationEveryCallLogsItsLineAndReachesNoHost) {
    // The VM is handed over, so the missing host alone makes the calls fail; the line this logs is
    // dropped next.
    startActivity();
    log.take();
    ZuSystemFunction functions;
    for (const VoidCase& c : voidCases()) {
        SCOPED_TRACE(c.name);
        c.call(functions);
        EXPECT_EQ(log.take(), std::vector<LogLine>{fromJni(c.failureLine)});
    }
    // Called on the manager, since ZuSystemFunction::makeToast does not reach the host.
    SystemFunctionManager::getInstance()->makeToast("hi");
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{fromJni("SystemFunctionManager::makeToast() failed!")});
    EXPECT_TRUE(takeHostCalls().empty());
}

TEST_F(SystemFunctionTest, BeforeRegistrationQueriesAnswerTheirFailureValues) {
    ZuSystemFunction functions;
    // Without a host the two yes-or-no queries answer true, not false, so a true alone does not
    // prove that a host was asked. A caller must also be ready for a density of 0, for instance
    // before dividing by it.
    EXPECT_TRUE(functions.checkNetworkAvailable());
    EXPECT_TRUE(functions.isTabletAvailable());
    EXPECT_EQ(functions.densityScale(), 0.0f);
    EXPECT_EQ(functions.getSdCardPath(), "");
    EXPECT_EQ(log.take(), (std::vector<LogLine>{
                              fromJni("SystemFunctionManager::checkNetworkAvailable() failed!"),
                              fromJni("SystemFunctionManager::isTabletAvailable() failed!"),
                              fromJni("SystemFunctionManager::densityScale() failed!"),
                              fromJni("SystemFunctionManager::getSdCardPath() failed!"),
                          }));
}

TEST_F(SystemFunctionTest, RegistrationLogsItsSteps) {
    startActivity();
    // Taken before registration so that the next check sees the steps of registerHost alone:
    // nativeInit logs first, then the manager's init.
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{fromJni(
                  "void Java_com_common_android_LaunchActivity_nativeInit(JNIEnv*, jobject)")});
    jobject object = registerHost(host);
    EXPECT_EQ(log.take(), (std::vector<LogLine>{
                              fromJni("Java_com_common_android_jni_ZuSystemFunction_nativeInit"),
                              fromJni("bool SystemFunctionManager::init(JNIEnv*, jobject)"),
                          }));
    // This code was not called from Java, so no return to Java frees the local reference; it is
    // deleted by hand.
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, AfterRegistrationEveryCallReachesItsJavaMethod) {
    startActivity();
    jobject object = registerHost(host);
    // Drops the lines of the setup, so that the check after the loop covers the calls themselves.
    log.take();
    ZuSystemFunction functions;
    for (const VoidCase& c : voidCases()) {
        SCOPED_TRACE(c.name);
        c.call(functions);
        // Taking inside the loop ties the recorded calls to their row; a call that reached Java
        // twice would fail here.
        EXPECT_EQ(takeHostCalls(), c.hostCalls);
    }
    SystemFunctionManager::getInstance()->makeToast("hi");
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"makeToast(hi)"});
    // Only the two calls that announce themselves write a line.
    EXPECT_EQ(log.take(), (std::vector<LogLine>{
                              fromJni("jni/utils/Zu_SystemFunction_Android doNewsBlast"),
                              fromJni("jni/utils/Zu_SystemFunction_Android refreshDCIM"),
                          }));
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, ShowNewsBlastWritesToTheEngineLogFirst) {
    startActivity();
    jobject object = registerHost(host);
    EngineLogCapture engineLog;
    ZuSystemFunction().showNewsBlast();
    // The bridge's own Android line reaches the engine's log too, after it.
    EXPECT_EQ(engineLog.lines,
              (std::vector<std::string>{"virtual void ZuSystemFunction::showNewsBlast()",
                                        "E/from jni: jni/utils/Zu_SystemFunction_Android "
                                        "doNewsBlast"}));
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"newsBlast()"});
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, AnswersComeBackFromTheHost) {
    // expectedPath is kept apart from sdCardPath because a null Java string comes back as an empty
    // one.
    struct Answers {
        std::optional<std::string> sdCardPath;  // null without
        bool network;
        bool tablet;
        float density;
        std::string expectedPath;
    };
    using namespace std::string_literals;
    // The rows cover the four combinations of network and tablet, so answers that were swapped
    // would show. The densities are exact in binary, which lets them be compared with EXPECT_EQ.
    const Answers table[] = {
        {"/storage/emulated/0", true, false, 3.0f, "/storage/emulated/0"},
        {"/mnt/sdcard/Ünïcode", false, true, 0.75f, "/mnt/sdcard/Ünïcode"},
        // Past U+FFFF, and a NUL: modified UTF-8 would give other bytes.
        {"/mnt/sdcard/\U0001F692 Fotos", false, false, 1.5f, "/mnt/sdcard/\U0001F692 Fotos"},
        {"/mnt/sd\0card"s, true, false, 2.0f, "/mnt/sd\0card"s},
        {std::nullopt, true, true, 1.0f, ""},
    };
    startActivity();
    jobject object = registerHost(host);
    log.take();
    ZuSystemFunction functions;
    for (const Answers& a : table) {
        SCOPED_TRACE(a.expectedPath);
        // The two branches pick different overloads: the std::string one carries its length and so
        // an embedded NUL, the pointer one can pass null.
        if (a.sdCardPath)
            setStaticString(host, "sdCardPath", *a.sdCardPath);
        else
            setStaticString(host, "sdCardPath", nullptr);
        setStaticBool(host, "networkAvailable", a.network);
        setStaticBool(host, "tabletAvailable", a.tablet);
        setStaticFloat(host, "density", a.density);
        EXPECT_EQ(functions.getSdCardPath(), a.expectedPath);
        EXPECT_EQ(functions.checkNetworkAvailable(), a.network);
        EXPECT_EQ(functions.isTabletAvailable(), a.tablet);
        EXPECT_EQ(functions.densityScale(), a.density);
        // Four calls in every round: the bridge asks Java again each time and does not answer from
        // an earlier round.
        EXPECT_EQ(takeHostCalls(),
                  (std::vector<std::string>{"getSdCardPath()", "checkNetworkAvailable()",
                                            "isTabletAvailable()", "densityScale()"}));
    }
    EXPECT_TRUE(log.take().empty());
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, TheAlbumSaveUsesTheHostsStorageAndAsksItToIndexTheFile) {
    startActivity();
    jobject object = registerHost(host);
    engine::testing::TempDir storage;
    std::string root = std::filesystem::path(storage.path()).parent_path().string();
    setStaticString(host, "sdCardPath", root.c_str());
    takeHostCalls();
    engine::setLogToStderr(false);
    {
        // No image writer in this program: the save fails, which must not
        // keep the host from indexing the path.
        engine::RefPtr<engine::Image> photo = engine::Image::create(8, 8);
        // The save first asks the host for the storage path, then makes the album folder below it,
        // and calls refreshDCIM even though writing the picture failed.
        ZuSystemFunction().saveToAlumn(photo.get());
    }
    engine::setLogToStderr(true);
    std::vector<std::string> calls = takeHostCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "getSdCardPath()");
    std::string album = root + "/Brasslo/";
    // rfind with position 0 matches only at the start, so this checks the folder and leaves the
    // file name open.
    EXPECT_EQ(calls[1].rfind("refreshDCIM(" + album, 0), 0u) << calls[1];
    EXPECT_TRUE(std::filesystem::is_directory(album));
    // The folder stays, but the failed save must leave no partial file in it.
    EXPECT_TRUE(std::filesystem::is_empty(album));
    // These are process-wide; they are taken down, and the pool emptied, after photo has gone out
    // of scope, so that nothing is carried over to the next test.
    GameManager::destroyInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, TheAlbumIsMadeInTheFolderJavaNamedAndTheHostToldItsPathExactly) {
    startActivity();
    jobject object = registerHost(host);
    engine::testing::TempDir storage;
    // A storage folder whose name has a character past U+FFFF, as the host made it.
    const std::filesystem::path root = std::filesystem::path(storage.path()) / "\U0001F692 Fotos";
    std::filesystem::create_directory(root);
    // And one whose Java name holds a NUL, which names no folder: nothing
    // may be made at the part before it.
    std::filesystem::create_directory(std::filesystem::path(storage.path()) / "pic");
    // The NUL is added as a one-character string, because a literal would end at it when appended.
    const std::string withNul = storage.path() + "/pic" + std::string(1, '\0') + "tures";
    engine::setLogToStderr(false);
    for (const std::string& path : {root.string(), withNul}) {
        setStaticString(host, "sdCardPath", path);
        takeHostCalls();
        engine::RefPtr<engine::Image> photo = engine::Image::create(8, 8);
        ZuSystemFunction().saveToAlumn(photo.get());
        std::vector<std::string> calls = takeHostCalls();
        ASSERT_EQ(calls.size(), 2u);
        if (path == withNul) {
            // The refused name counts as empty, so the album path starts at "/Brasslo/". Cut at
            // the NUL, it would have been the path of the pic folder followed by "/Brasslo/".
            EXPECT_EQ(calls[1].rfind("refreshDCIM(/Brasslo/", 0), 0u) << calls[1];
        } else {
            EXPECT_EQ(calls[1].rfind("refreshDCIM(" + path + "/Brasslo/", 0), 0u) << calls[1];
            EXPECT_TRUE(std::filesystem::is_directory(root / "Brasslo"));
        }
    }
    engine::setLogToStderr(true);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(storage.path()) / "pic"));
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(storage.path()))
        made.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Bytes compare as unsigned, so "pic" (0x70) sorts
    // before the name that starts with 0xF0.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"pic", "\U0001F692 Fotos"}));
    GameManager::destroyInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, OperationsWithoutAndroidBehaviourDoNothing) {
    startActivity();
    jobject object = registerHost(host);
    log.take();
    ZuSystemFunction functions;
    // Here makeToast does nothing, although the host has a method of that name and the manager can
    // call it. A call that failed for want of a host would leave a line, so the empty log tells
    // doing nothing from failing.
    functions.makeToast("toast");
    functions.dismissRateUs();
    functions.goToPrivacy();
    functions.saveImage("/sdcard/x.png", nullptr, nullptr);
    functions.createDialog("title", "message", "OK", nullptr, nullptr);
    functions.createDialog("message", "OK");
    EXPECT_TRUE(takeHostCalls().empty());
    EXPECT_TRUE(log.take().empty());
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, EveryNewsBlastModeAsksForTheSamePage) {
    startActivity();
    jobject object = registerHost(host);
    for (NewsBlastMode mode : {NewsBlastModeLaunch, NewsBlastModeReturnHome}) {
        ZuSystemFunction().showNewsBlast(mode);
        EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"newsBlast()"}) << mode;
    }
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, OffAndroidTheRegisteredHostIsNotCalled) {
    startActivity();
    jobject object = registerHost(host);
    // Changed after registration, so the host is still there and the platform alone decides that
    // it is not called.
    engine::Application::setTargetPlatformOverride(engine::Platform::Linux);
    ZuSystemFunction functions;
    functions.showMoreGame();
    functions.refreshDCIM("/tmp/x.jpg");
    EXPECT_TRUE(takeHostCalls().empty());
    env()->DeleteLocalRef(object);
}

// A host class that lacks one method: registration stops there with that
// method's line and leaves the whole bridge unregistered.
TEST_F(SystemFunctionTest, AHostWithoutAMethodIsRefusedAtThatMethod) {
    // The line is compared whole, so its spacing and spelling count, and they may differ from the
    // Java name, as for isTabletAvailable.
    const std::pair<const char*, const char*> table[] = {
        {"sendMailByIntent", "get Method SendEmail id Failed!"},
        {"popAlertDialog", "get Method popAlertDialog id Failed!"},
        {"makeToast", "get Method makeToast id Failed!"},
        {"showMoreGame", "get Method ShowMoreGame id Failed!"},
        {"go2MarketDetail", "get MethodGo2MarketDetail id Failed!"},
        {"rating", "get MethodRating id Failed!"},
        {"contactUs", "get MethodContactUs id Failed!"},
        {"sendEmailAndAssetPic", "get MethodSendEmailAndAssetPic id Failed!"},
        {"sendEmailAndFilePic", "get MethodSendEmailAndFilePic id Failed!"},
        {"getSdCardPath", "get MethodGetSdCardPath id Failed!"},
        {"checkNetworkAvailable", "get MethodCheckNetworkAvailable id Failed!"},
        {"isTabletAvailable", "get MethodIsTableAvailable id Failed!"},
        {"densityScale", "get MethodDensityScale id Failed!"},
        {"newsBlast", "get MethodNewsBlast id Failed!"},
        {"endSession", "get MethodEndSession id Failed!"},
        {"refreshDCIM", "get MethodRefreshDCIM id Failed!"},
    };
    startActivity();
    for (const auto& [method, line] : table) {
        SCOPED_TRACE(method);
        log.take();
        // Each row has a class of its own; for "rating" it is
        // com/common/android/jni/ZuSystemFunctionWithout_rating.
        jobject object = newHost(std::string(host) + "Without_" + method);
        ASSERT_NE(object, nullptr);
        // init is called directly, not through nativeInit, so that its result can be checked and
        // nativeInit's own line stays out of the log.
        EXPECT_FALSE(SystemFunctionManager::getInstance()->init(env(), object));
        // Two lines and no more: the lookups end at the first one that fails.
        EXPECT_EQ(log.take(), (std::vector<LogLine>{
                                  fromJni("bool SystemFunctionManager::init(JNIEnv*, jobject)"),
                                  fromJni(line),
                              }));
        EXPECT_FALSE(env()->ExceptionCheck()) << "the failed lookup left an exception pending";
        // Both calls fail in every row, also where some other method was the missing one: a partly
        // filled manager counts as unregistered.
        ZuSystemFunction functions;
        functions.showMoreGame();
        EXPECT_EQ(functions.getSdCardPath(), "");
        EXPECT_EQ(log.take(), (std::vector<LogLine>{
                                  fromJni("SystemFunctionManager::showMoreGame() failed!"),
                                  fromJni("SystemFunctionManager::getSdCardPath() failed!"),
                              }));
        EXPECT_TRUE(takeHostCalls().empty());
        SystemFunctionManager::destroy();
        env()->DeleteLocalRef(object);
    }
}

TEST_F(SystemFunctionTest, DestroyLeavesAFreshUnregisteredManager) {
    startActivity();
    jobject object = registerHost(host);
    // Afterwards getInstance gives a manager that knows no host until nativeInit runs again; the
    // Java object itself remains usable.
    callHost(object, "nativeDestroy");
    log.take();
    ZuSystemFunction().showMoreGame();
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{fromJni("SystemFunctionManager::showMoreGame() failed!")});
    EXPECT_TRUE(takeHostCalls().empty());

    callHost(object, "nativeInit");
    ZuSystemFunction().showMoreGame();
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"showMoreGame()"});
    env()->DeleteLocalRef(object);
}

TEST_F(SystemFunctionTest, RegisteringTwiceKeepsTheLatestHost) {
    startActivity();
    jobject first = registerHost(host);
    // Both hosts are of one class and would record the same text, so the check proves that one
    // call is made and not two.
    jobject second = registerHost(host);
    ZuSystemFunction().contactUs();
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"contactUs()"});
    env()->DeleteLocalRef(first);
    env()->DeleteLocalRef(second);
}

// Registration works with the environment Java passes in, so it needs no stored VM. Later calls
// get theirs through the VM the activity hands over, and without it they log their failure.
TEST_F(SystemFunctionTest, RegisteredButWithoutTheActivityCallsOnlyLog) {
    // The host registered its object but never handed over its VM.
    jobject object = registerHost(host);
    log.take();
    ZuSystemFunction().showMoreGame();
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{fromJni("SystemFunctionManager::showMoreGame() failed!")});
    EXPECT_TRUE(takeHostCalls().empty());
    env()->DeleteLocalRef(object);
}

class JniHelperTest : public BridgeTest {};

TEST_F(JniHelperTest, TheActivityHandsOverTheVmAndFinalizeForgetsIt) {
    EXPECT_EQ(Zu_JNI_Helper::getJNIEnv(), nullptr);
    startActivity();
    EXPECT_EQ(Zu_JNI_Helper::zuJavaVM, vm());
    // The main thread is attached already, so it gets its own environment back and not a new one.
    EXPECT_EQ(Zu_JNI_Helper::getJNIEnv(), env());
    jobject activity = newHost("com/common/android/LaunchActivity");
    callHost(activity, "nativeFinalize");
    EXPECT_EQ(Zu_JNI_Helper::zuJavaVM, nullptr);
    EXPECT_EQ(Zu_JNI_Helper::getJNIEnv(), nullptr);
    env()->DeleteLocalRef(activity);
}

TEST_F(JniHelperTest, InitWithoutAnEnvironmentLogsItsFailure) {
    Zu_JNI_Helper::getInstance()->init(nullptr);
    EXPECT_EQ(log.take(), std::vector<LogLine>{fromJni("get JavaVM Failed!")});
    EXPECT_EQ(Zu_JNI_Helper::zuJavaVM, nullptr);
}

TEST_F(JniHelperTest, ANewThreadIsAttachedAsNativeThreadWhileItLives) {
    startActivity();
    const int threadsBefore = liveJavaThreads();
    std::string name;
    jint attached = JNI_ERR;
    std::thread worker([&] {
        JNIEnv* threadEnv = Zu_JNI_Helper::getJNIEnv();
        if (!threadEnv)
            return;
        name = currentJavaThreadName(threadEnv);
        EXPECT_EQ(Zu_JNI_Helper::getJNIEnv(), threadEnv);
        void* again = nullptr;
        attached = vm()->GetEnv(&again, JNI_VERSION_1_6);
    });
    worker.join();
    EXPECT_EQ(name, "NativeThread");
    EXPECT_EQ(attached, JNI_OK);
    EXPECT_EQ(liveJavaThreads(), threadsBefore) << "the thread ended attached";
}

TEST_F(JniHelperTest, ShortLivedThreadsCallingTheHostLeaveNoJavaThreadBehind) {
    startActivity();
    jobject object = registerHost(host);
    takeHostCalls();
    const int threadsBefore = liveJavaThreads();
    constexpr int kThreads = 300;
    // Ten batches of 30 make 300 threads, of which at most 30 live at once. Each makes one host
    // call, so 300 calls are expected, and a thread left attached would raise the count of Java
    // threads.
    for (int batch = 0; batch < kThreads / 30; ++batch) {
        std::vector<std::thread> threads;
        for (int i = 0; i < 30; ++i)
            threads.emplace_back([] { ZuSystemFunction().checkNetworkAvailable(); });
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_EQ(takeHostCalls().size(), static_cast<size_t>(kThreads));
    EXPECT_EQ(liveJavaThreads(), threadsBefore);
    env()->DeleteLocalRef(object);
}

TEST_F(JniHelperTest, AThreadSomeoneElseAttachedIsLeftAttached) {
    startActivity();
    jint afterCall = JNI_ERR;
    std::thread worker([&] {
        JNIEnv* own = nullptr;
        // A thread the bridge attaches itself is called NativeThread, so this name tells the two
        // apart.
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("HostThread"), nullptr};
        if (vm()->AttachCurrentThread(reinterpret_cast<void**>(&own), &args) != JNI_OK)
            return;
        EXPECT_EQ(Zu_JNI_Helper::getJNIEnv(), own);
        EXPECT_EQ(currentJavaThreadName(own), "HostThread");
        void* again = nullptr;
        // Asked after the bridge has used the thread and before the worker's own detach, so JNI_OK
        // means the bridge did not detach it after use.
        afterCall = vm()->GetEnv(&again, JNI_VERSION_1_6);
        vm()->DetachCurrentThread();  // its attacher's to do
    });
    worker.join();
    EXPECT_EQ(afterCall, JNI_OK);
}

TEST_F(JniHelperTest, GlobalReferencesReplaceLocalOnes) {
    startActivity();
    // Null goes in and null comes out, in both overloads, and deleting null is allowed.
    EXPECT_EQ(Zu_JNI_Helper::makeGlobalRef(nullptr), nullptr);
    EXPECT_EQ(Zu_JNI_Helper::makeGlobalRef(env(), nullptr), nullptr);
    Zu_JNI_Helper::deleteGlobalRef(nullptr);
    jobject local = env()->NewStringUTF("kept");
    jobject global = Zu_JNI_Helper::makeGlobalRef(local);
    ASSERT_NE(global, nullptr);
    // GetObjectRefType tells the kinds of reference apart. A global reference lives until it is
    // deleted, so the test ends by deleting it; local is not used again once handed over.
    EXPECT_EQ(env()->GetObjectRefType(global), JNIGlobalRefType);
    Zu_JNI_Helper::deleteGlobalRef(global);
}

}  // namespace
}  // namespace jvmtest
