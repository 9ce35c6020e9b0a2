// The desktop's Android log: its lines in the engine's log, read back; and
// the bridge between the two jni.h dialects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportCapture.h"
#include "engine/base/Log.h"
#include "jni/AndroidLog.h"
#include "jni/JniCompat.h"

namespace {

// The two shapes of AttachCurrentThread: Android's and the JDK's.
struct AndroidStyleVm {
    // Hands args back as the environment, so a test can see that both arguments came through.
    jint AttachCurrentThread(JNIEnv** env, void* args) {
        *env = reinterpret_cast<JNIEnv*>(args);
        return JNI_OK;
    }
};
struct JdkStyleVm {
    jint AttachCurrentThread(void** env, void* args) {
        *env = args;
        return JNI_OK;
    }
};

// The address of marker goes in as args and must come out as env, for either type of the first
// parameter. It is compared as an address and never used as an environment. Resetting env in
// between keeps the first result from passing for the second.
TEST(JniCompat, AttachWorksWithEitherHeadersSignature) {
    int marker = 0;
    JNIEnv* env = nullptr;
    AndroidStyleVm android;
    EXPECT_EQ(jnicompat::attachCurrentThread(&android, &env, &marker), JNI_OK);
    EXPECT_EQ(reinterpret_cast<void*>(env), &marker);
    env = nullptr;
    JdkStyleVm jdk;
    EXPECT_EQ(jnicompat::attachCurrentThread(&jdk, &env, &marker), JNI_OK);
    EXPECT_EQ(reinterpret_cast<void*>(env), &marker);
}

TEST(AndroidLog, LinesReachTheEngineLogWithPriorityTagAndFormattedMessage) {
    engine::testing::ReportCapture reports({"log"});
    engine::setLogToStderr(false);
    __android_log_print(ANDROID_LOG_DEBUG, "libLoopSouund", "Failed to find class of %s", "a/B");
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s %s", "jni/utils/x", "refreshDCIM");
    // Long enough to show a fixed-size formatting buffer, which would cut the text.
    const std::string longText(5000, 'z');
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s", longText.c_str());
    // A null tag and a null format are accepted and read back as empty strings; the line is still
    // written.
    __android_log_print(ANDROID_LOG_ERROR, nullptr, nullptr);
    // 42 is no Android priority, and the line reads back with priority 0. The colon in the message
    // checks that the tag ends at the first one.
    __android_log_print(42, "odd", "a: b");
    engine::setLogToStderr(true);

    // As the trace writes them: "log" events with the line.
    ASSERT_EQ(reports.reports().size(), 5u);
    // The written form is priority letter, slash, tag, colon, space, message.
    EXPECT_EQ(reports.reports()[0].get("line"), "D/libLoopSouund: Failed to find class of a/B");
    std::vector<androidlog::Line> lines;
    for (const std::string& text : reports.lines()) {
        std::optional<androidlog::Line> line = androidlog::parse(text);
        // Stops at the first unreadable line, so the indexing below stays within the five entries.
        ASSERT_TRUE(line) << text;
        lines.push_back(*line);
    }
    // 3 is ANDROID_LOG_DEBUG and 6 is ANDROID_LOG_ERROR, written as numbers to pin the values.
    EXPECT_EQ(lines[0].priority, 3);
    EXPECT_EQ(lines[0].tag, "libLoopSouund");
    EXPECT_EQ(lines[0].message, "Failed to find class of a/B");
    EXPECT_EQ(lines[1].priority, 6);
    EXPECT_EQ(lines[1].message, "jni/utils/x refreshDCIM");
    EXPECT_EQ(lines[2].message, longText) << "long messages are not cut";
    EXPECT_EQ(lines[3].tag, "");
    EXPECT_EQ(lines[3].message, "");
    EXPECT_EQ(lines[4].priority, 0);
    EXPECT_EQ(lines[4].tag, "odd");
    EXPECT_EQ(lines[4].message, "a: b");
}

// The samples fail in different ways: nothing at all, a prefix with no tag or message, no priority
// prefix, no colon, and a letter that is no priority.
TEST(AndroidLog, OtherEngineLinesAreNotReadAsAndroidLines) {
    for (const char* line : {"", "E/", "audio: cannot load x", "E/no colon", "X/tag: message"})
        EXPECT_FALSE(androidlog::parse(line)) << line;
}

// Needs logging to standard error switched on, the state the first log test puts back at its end.
TEST(AndroidLog, StandardErrorShowsPriorityLetterAndTag) {
    ::testing::internal::CaptureStderr();
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "ZuAds::requestAds() failed!");
    __android_log_print(ANDROID_LOG_DEBUG, "libLoopSouund", "x");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "E/from jni: ZuAds::requestAds() failed!\nD/libLoopSouund: x\n");
}

}  // namespace
