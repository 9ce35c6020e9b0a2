// The advertising bridge inside a real VM: requests before and after the host
// registers, refused hosts, and the host's events on the host's own thread.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

#include "JvmFixture.h"
#include "jni/AdsImpl.h"
#include "jni/AndroidAdManager.h"
#include "jni/ZuAds.h"

namespace jvmtest {
namespace {

// Also the stem of the incomplete hosts' names, which add "Without_" and a method name.
constexpr const char* host = "com/common/android/jni/ZuAds";

LogLine fromJni(const std::string& message) {
    return {ANDROID_LOG_ERROR, "from jni", message};
}

// One request and its two outcomes: failureLine is logged while no host is registered, hostCall is
// what the Java host records once one is.
struct RequestCase {
    const char* name;
    std::function<void(ZuAds&)> call;
    const char* failureLine;
    const char* hostCall;
};

// The three interstitial variants share one failure line, so the log cannot tell them apart. Their
// host calls can: no argument, 0 or 1.
const std::vector<RequestCase>& requestCases() {
    static const std::vector<RequestCase> cases = {
        {"requestAds", [](ZuAds& a) { a.requestAds(); }, "ZuAds::requestAds() failed!",
         "requestAds()"},
        {"removeAds", [](ZuAds& a) { a.removeAds(); }, "ZuAds::removeAds() failed!", "removeAds()"},
        {"requestInterstitialAds()", [](ZuAds& a) { a.requestInterstitialAds(); },
         "ZuAds::requestInterstitialAds() failed!", "requestInterstitialAds()"},
        {"requestInterstitialAds(0)", [](ZuAds& a) { a.requestInterstitialAds(0); },
         "ZuAds::requestInterstitialAds() failed!", "requestInterstitialAds(0)"},
        {"requestInterstitialAds(1)", [](ZuAds& a) { a.requestInterstitialAds(1); },
         "ZuAds::requestInterstitialAds() failed!", "requestInterstitialAds(1)"},
        {"setAdsVisibility(true)", [](ZuAds& a) { a.setAdsVisibility(true); },
         "ZuAds::setAdsVisibility(bool) failed!", "setAdsVisibility(true)"},
        {"setAdsVisibility(false)", [](ZuAds& a) { a.setAdsVisibility(false); },
         "ZuAds::setAdsVisibility(bool) failed!", "setAdsVisibility(false)"},
    };
    return cases;
}

// Records the events a delegate receives and the threads they arrive on.
class RecordingDelegate : public ZuAdsDelegate {
  public:
    void onBannerLoadSuccessfully() override { add("onBannerLoadSuccessfully"); }
    // The code becomes part of the recorded text, so code 3 gives "onBannerLoadFailed 3" and a
    // lost or altered code shows up in the comparison.
    void onBannerLoadFailed(int code) override {
        add("onBannerLoadFailed " + std::to_string(code));
    }
    void onBannerClicked() override { add("onBannerClicked"); }
    // None of the seven events in the table below leads here; an entry of this name would make the
    // comparison fail.
    void onBannerDismissed() override { add("onBannerDismissed"); }
    void onInterstitialAdLoaded() override { add("onInterstitialAdLoaded"); }
    void onInterstitialAdFailed(int code) override {
        add("onInterstitialAdFailed " + std::to_string(code));
    }
    void onInterstitialShown() override { add("onInterstitialShown"); }
    void onInterstitialDismissed() override { add("onInterstitialDismissed"); }

    // Runs parallel to threads: entry i of both belongs to the same callback. The tests read them
    // without the lock, after fireOnHostThread has returned.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

  private:
    // Callbacks arrive on the host's thread, so the lock covers both push_backs and keeps the two
    // lists the same length.
    void add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events.push_back(event);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex_;
};

// Asks the Java host to raise the named event, which comes back through the natives bound in
// newHost. The code is passed for every event, though just the two failure natives take an int. An
// exception is cleared so that the clean-up below may still call JNI.
void fireOnHostThread(jobject ads, const char* event, int code = 0) {
    jclass cls = env()->GetObjectClass(ads);
    jmethodID fire = env()->GetMethodID(cls, "fireEventOnHostThread", "(Ljava/lang/String;I)V");
    jstring name = env()->NewStringUTF(event);
    env()->CallVoidMethod(ads, fire, name, static_cast<jint>(code));
    if (env()->ExceptionCheck()) {
        env()->ExceptionDescribe();
        env()->ExceptionClear();
        ADD_FAILURE() << "firing " << event;
    }
    env()->DeleteLocalRef(name);
    env()->DeleteLocalRef(cls);
}

// The seven events the host can raise and what a delegate sees of each.
const std::pair<const char*, const char*> events[] = {
    {"adLoadSuccessfully", "onBannerLoadSuccessfully"},
    {"adLoadFailed", "onBannerLoadFailed 3"},
    {"clickedBannerAd", "onBannerClicked"},
    {"interstitialAdLoaded", "onInterstitialAdLoaded"},
    {"interstitialAdFailed", "onInterstitialAdFailed 3"},
    {"interstitialAdShown", "onInterstitialShown"},
    {"interstitialAdDismissed", "onInterstitialDismissed"},
};

class AdsTest : public BridgeTest {};

// The VM is known to the bridge but no host is registered, so each request must log exactly one
// line and reach no Java code.
TEST_F(AdsTest, BeforeRegistrationEveryRequestLogsItsLine) {
    startActivity();
    // Drops what starting the activity logged, so the first comparison sees the request's line
    // alone.
    log.take();
    ZuAds ads;
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.name);
        c.call(ads);
        EXPECT_EQ(log.take(), std::vector<LogLine>{fromJni(c.failureLine)});
    }
    EXPECT_TRUE(takeHostCalls().empty());
}

// Runs without startActivity, so the bridge has no VM at all. Both values are tried because false
// is also the flag's state at the start of a test.
TEST_F(AdsTest, VisibilityIsRememberedEvenWithoutAHost) {
    ZuAds ads;
    ads.setAdsVisibility(true);
    EXPECT_TRUE(ZuAds::bannerAdVisibility);
    ads.setAdsVisibility(false);
    EXPECT_FALSE(ZuAds::bannerAdVisibility);
}

TEST_F(AdsTest, AfterRegistrationEveryRequestReachesTheHost) {
    startActivity();
    jobject object = registerHost(host);
    log.take();
    ZuAds ads;
    for (const RequestCase& c : requestCases()) {
        SCOPED_TRACE(c.name);
        c.call(ads);
        // Taking the calls empties the record, so each case is compared with its own call and a
        // doubled request would fail.
        EXPECT_EQ(takeHostCalls(), std::vector<std::string>{c.hostCall});
    }
    EXPECT_TRUE(log.take().empty());
    env()->DeleteLocalRef(object);
}

// The registration belongs to the shared manager and not to a ZuAds object: deleting the second
// one must leave the first able to reach the host.
TEST_F(AdsTest, AnyNumberOfAdsObjectsShareTheOneHost) {
    startActivity();
    jobject object = registerHost(host);
    ZuAds first;
    auto* second = new ZuAds();
    first.requestAds();
    second->removeAds();
    delete second;
    first.requestInterstitialAds(1);
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"requestAds()", "removeAds()",
                                                         "requestInterstitialAds(1)"}));
    env()->DeleteLocalRef(object);
}

// Each variant lacks one method. Exactly one log line shows that registration stops at the missing
// method, and the failing request after it shows that no half-registered host is kept.
TEST_F(AdsTest, AHostWithoutAMethodIsRefusedAtThatMethod) {
    const std::pair<const char*, const char*> table[] = {
        {"requestAds", "get Method requestAds id Failed!"},
        {"requestInterstitialAds", "get Method requestInterstitialAds id Failed!"},
        {"requestInterstitialAdsForType",
         "get Method MethodRequestInterstitialAdsForType id Failed!"},
        {"removeAds", "get Method removeAds id Failed!"},
        {"setAdsVisibility", "get Method setAdsVisibility id Failed!"},
    };
    startActivity();
    for (const auto& [method, line] : table) {
        SCOPED_TRACE(method);
        log.take();
        // For the first row this names com/common/android/jni/ZuAdsWithout_requestAds, which gets
        // the ZuAds natives through the prefix match in bindNatives.
        jobject object = registerHost(std::string(host) + "Without_" + method);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(log.take(), std::vector<LogLine>{fromJni(line)});
        ZuAds().requestAds();
        EXPECT_EQ(log.take(), std::vector<LogLine>{fromJni("ZuAds::requestAds() failed!")});
        EXPECT_TRUE(takeHostCalls().empty());
        // Drops the manager so that the next variant registers from a clean start.
        ZuAds::destroy();
        env()->DeleteLocalRef(object);
    }
}

// Destroying must forget both the host and the delegate. The Java object outlives the
// registration, so it can still raise an event, which then has to end without a listener.
TEST_F(AdsTest, DestroyLeavesAFreshUnregisteredManager) {
    startActivity();
    jobject object = registerHost(host);
    RecordingDelegate delegate;
    ZuAds().setAdsDelegate(&delegate);
    // Goes through the Java method, the same route a host takes when it shuts down.
    callHost(object, "nativeDestroy");
    log.take();
    ZuAds().requestAds();
    EXPECT_EQ(log.take(), std::vector<LogLine>{fromJni("ZuAds::requestAds() failed!")});
    fireOnHostThread(object, "interstitialAdShown");
    EXPECT_TRUE(delegate.events.empty()) << "the fresh manager has no delegate";
    EXPECT_TRUE(takeHostCalls().empty());
    env()->DeleteLocalRef(object);
}

TEST_F(AdsTest, EventsWithoutADelegateAreIgnored) {
    startActivity();
    jobject object = registerHost(host);
    log.take();
    for (const auto& [event, seen] : events)
        fireOnHostThread(object, event, 3);
    // Even interstitialAdShown leaves the flag alone here: changing it is up to the delegate, as
    // the AdsImpl test shows.
    EXPECT_FALSE(ZuAds::interstitialShown);
    EXPECT_TRUE(log.take().empty());
    env()->DeleteLocalRef(object);
}

// Code 3 goes with every event but appears in the two failure entries alone. Comparing whole lists
// checks the order and that nothing arrives twice.
TEST_F(AdsTest, EventsReachTheDelegateOnTheHostsThread) {
    startActivity();
    jobject object = registerHost(host);
    RecordingDelegate delegate;
    ZuAds().setAdsDelegate(&delegate);
    std::vector<std::string> expected;
    for (const auto& [event, seen] : events) {
        fireOnHostThread(object, event, 3);
        expected.push_back(seen);
    }
    EXPECT_EQ(delegate.events, expected);
    // The test runs on the main thread, so a callback with the same id would mean the event had
    // been moved over to it.
    for (std::thread::id id : delegate.threads)
        EXPECT_NE(id, std::this_thread::get_id());
    env()->DeleteLocalRef(object);
}

TEST_F(AdsTest, AdsImplTracksOnlyTheFullScreenAd) {
    startActivity();
    jobject object = registerHost(host);
    ZuAds().setAdsDelegate(AdsImpl::getInstance());
    EXPECT_EQ(AdsImpl::getInstance(), AdsImpl::instance);
    struct Step {
        const char* event;
        bool shownAfter;
    };
    // The order matters, since each step starts from the flag the last one left. The first raises
    // it, and five unrelated events, a failed interstitial among them, must not lower it.
    // Dismissal does, and the last step checks that a banner event does not raise it again.
    const Step steps[] = {
        {"interstitialAdShown", true},
        {"adLoadSuccessfully", true},
        {"adLoadFailed", true},
        {"clickedBannerAd", true},
        {"interstitialAdLoaded", true},
        {"interstitialAdFailed", true},
        {"interstitialAdDismissed", false},
        {"adLoadSuccessfully", false},
    };
    for (const Step& step : steps) {
        fireOnHostThread(object, step.event, 1);
        EXPECT_EQ(ZuAds::interstitialShown, step.shownAfter) << step.event;
    }
    EXPECT_FALSE(ZuAds::bannerAdVisibility) << "events never touch the banner flag";
    env()->DeleteLocalRef(object);
}

}  // namespace
}  // namespace jvmtest
