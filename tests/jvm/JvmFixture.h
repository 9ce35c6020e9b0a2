// One Java VM for the whole test program, the Java test hosts loaded into it,
// and the helpers the bridge tests share: reading back the hosts' calls,
// capturing the Android log, pretending to run on Android.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "jni/AndroidLog.h"

namespace jvmtest {

// Creates the VM once, in the main thread, before the first test.
class JvmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;
};

JavaVM* vm();
// The main thread's environment (the thread that created the VM).
JNIEnv* env();

// The calls the Java hosts received since the last take, oldest first.
std::vector<std::string> takeHostCalls();

// A new instance of the named host class ("com/common/android/jni/ZuAds",
// "com/common/android/jni/ZuSystemFunctionWithout_rating", ...), its native
// methods bound to the bridge's entry points. A local reference of env().
jobject newHost(const std::string& classPath);
// Calls a no-argument void Java method of a host (used to run its natives).
void callHost(jobject host, const char* method);
void setStaticString(const char* classPath, const char* field, const char* value);
// The same for any text, NUL and characters past U+FFFF included.
void setStaticString(const char* classPath, const char* field, const std::string& value);
void setStaticBool(const char* classPath, const char* field, bool value);
void setStaticFloat(const char* classPath, const char* field, float value);
// The Java name of the calling thread (attached threads included).
std::string currentJavaThreadName(JNIEnv* threadEnv);
// How many threads the VM knows now (attached native threads included).
int liveJavaThreads();

// Puts a loop-sound host class on the VM's class path; until then the VM
// cannot find it. Full is the host as the bridge expects it; Lacking has
// only pauseLoopSound right (preloadLoopSound in the singular, no unload,
// play with an int flag, stop not static). One VM holds one of them for
// good: false when another is installed, or the copy failed.
enum class LoopHost { Full, Lacking };
bool installLoopHost(LoopHost variant = LoopHost::Full);
bool loopHostInstalled();

struct LogLine {
    int priority;
    std::string tag;
    std::string message;
    bool operator==(const LogLine&) const = default;
};
void PrintTo(const LogLine& line, std::ostream* out);

// Records the Android log while alive.
class AndroidLogCapture {
  public:
    AndroidLogCapture();
    ~AndroidLogCapture();
    AndroidLogCapture(const AndroidLogCapture&) = delete;
    AndroidLogCapture& operator=(const AndroidLogCapture&) = delete;
    std::vector<LogLine> take();

  private:
    int sinkId_;
    std::vector<LogLine> lines_;
};

// The engine reports Android while a test of this fixture runs, and the
// bridge singletons start fresh.
class BridgeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Hands the VM to the bridge as the host's activity would.
    void startActivity();
    // Registers a host object of the given class with its nativeInit.
    jobject registerHost(const std::string& classPath);

    AndroidLogCapture log;

  private:
    class TestApplication : public engine::Application {
      public:
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    TestApplication application;
    jobject activity_ = nullptr;
};

}  // namespace jvmtest
