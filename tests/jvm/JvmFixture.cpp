/*
 * Runs a real Java VM inside the test process so that the JNI bridges can be tested against Java
 * host classes. JvmEnvironment creates the VM once, and its environment pointer then serves the
 * helpers that find classes, bind the native functions, build hosts and set their static fields. A
 * host is made by looking up its class, binding its natives and only then constructing it, after
 * which its Java methods lead back into the C++ bridge. Calls that reach the Java side are read
 * back with takeHostCalls, log lines with AndroidLogCapture. BridgeTest clears the bridges' static
 * state after each test, since the VM and its loaded classes stay for the whole process.
 */
#include "JvmFixture.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>

#include "engine/base/Log.h"
#include "jni/AndroidAdManager.h"
#include "jni/AndroidLog.h"
#include "jni/JniStrings.h"
#include "jni/LoadedJavaVM.h"
#include "jni/ZuAds.h"
#include "jni/Zu_JNI_Helper.h"
#include "jni/utils/SystemFunctionManager.h"

namespace jvmtest {

namespace {

JavaVM* theVm = nullptr;
// Belongs to the thread that created the VM. A JNIEnv is valid on its own thread only, so every
// helper that goes through env() must run there.
JNIEnv* mainEnv = nullptr;
std::filesystem::path liveClassDir;
// Which variant was copied into liveClassDir; empty until a copy has succeeded.
std::optional<LoopHost> installedLoopHost;

constexpr const char* loopHostFile = "com/norvamble/android_brasslo/HostLoopSound.class";

// Turns a pending Java exception into a test failure and clears it, since most JNI calls are not
// allowed while one is pending. The failure is not fatal: the caller runs on and must cope with a
// null result.
void failOnJavaException(JNIEnv* e, const char* what) {
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception during " << what;
    }
}

// Returns a local reference that the caller deletes, or null with the failure already recorded.
jclass findClass(const std::string& classPath) {
    jclass cls = env()->FindClass(classPath.c_str());
    failOnJavaException(env(), classPath.c_str());
    return cls;
}

// The bridge's entry points, bound explicitly: the VM would otherwise look
// for them in loaded libraries, and the test program loads none.
void bindNatives(jclass cls, const std::string& classPath) {
    auto entry = [](auto function) { return reinterpret_cast<void*>(function); };
    std::vector<JNINativeMethod> natives;
    auto add = [&](const char* name, const char* signature, void* function) {
        natives.push_back({const_cast<char*>(name), const_cast<char*>(signature), function});
    };
    // The activity must match by its full name; the other two match by prefix, so a class whose
    // name merely begins that way gets the same natives. Any other class gets none and is left
    // alone below.
    if (classPath == "com/common/android/LaunchActivity") {
        add("nativeInit", "()V", entry(&Java_com_common_android_LaunchActivity_nativeInit));
        add("nativeFinalize", "()V", entry(&Java_com_common_android_LaunchActivity_nativeFinalize));
    } else if (classPath.rfind("com/common/android/jni/ZuSystemFunction", 0) == 0) {
        add("nativeInit", "()V", entry(&Java_com_common_android_jni_ZuSystemFunction_nativeInit));
        add("nativeDestroy", "()V",
            entry(&Java_com_common_android_jni_ZuSystemFunction_nativeDestroy));
    } else if (classPath.rfind("com/common/android/jni/ZuAds", 0) == 0) {
        add("nativeInit", "()V", entry(&Java_com_common_android_jni_ZuAds_nativeInit));
        add("nativeDestroy", "()V", entry(&Java_com_common_android_jni_ZuAds_nativeDestroy));
        add("nativeAdLoadSuccessfully", "()V",
            entry(&Java_com_common_android_jni_ZuAds_nativeAdLoadSuccessfully));
        // "(I)V" is one int in, nothing out. The function travels as a void pointer, so nothing
        // checks it against this text: signature, Java declaration and C++ parameters must be
        // changed together.
        add("nativeAdLoadFailed", "(I)V",
            entry(&Java_com_common_android_jni_ZuAds_nativeAdLoadFailed));
        add("nativeClickedBannerAd", "()V",
            entry(&Java_com_common_android_jni_ZuAds_nativeClickedBannerAd));
        add("nativeInterstitialAdLoaded", "()V",
            entry(&Java_com_common_android_jni_ZuAds_nativeInterstitialAdLoaded));
        add("nativeInterstitialAdFailed", "(I)V",
            entry(&Java_com_common_android_jni_ZuAds_nativeInterstitialAdFailed));
        add("nativeInterstitialAdShown", "()V",
            entry(&Java_com_common_android_jni_ZuAds_nativeInterstitialAdShown));
        add("nativeInterstitialAdDismissed", "()V",
            entry(&Java_com_common_android_jni_ZuAds_nativeInterstitialAdDismissed));
    }
    if (!natives.empty() &&
        env()->RegisterNatives(cls, natives.data(), static_cast<jint>(natives.size())) != JNI_OK) {
        failOnJavaException(env(), "RegisterNatives");
        ADD_FAILURE() << "cannot bind the natives of " << classPath;
    }
}

}  // namespace

void JvmEnvironment::SetUp() {
    // mkdtemp needs the six X at the end and overwrites them in place, so afterwards the pattern
    // itself is the name of the new directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "brasslo-jvm-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        FAIL() << "mkdtemp failed";
    liveClassDir = pattern;
    // A directory on the class path is searched afresh at each lookup, so a
    // class copied into it later is found from then on.
    std::string classPath =
        std::string("-Djava.class.path=") + BRASSLO_JVM_CLASSES + ":" + liveClassDir.string();
    // The options hold bare pointers, classPath's text among them, so these strings must stay
    // alive and unchanged until the VM has been created.
    std::vector<JavaVMOption> options = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        // The VM checks every JNI call the bridges make and stops on misuse.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-Xss1m"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    void* envOut = nullptr;
    if (JNI_CreateJavaVM(&theVm, &envOut, &args) != JNI_OK)
        FAIL() << "JNI_CreateJavaVM failed";
    mainEnv = static_cast<JNIEnv*>(envOut);
}

void JvmEnvironment::TearDown() {
    // The VM lives until the process ends; only our class directory goes.
    std::error_code error;
    // With an error code the removal does not throw, and a directory that cannot be removed does
    // not fail the run.
    std::filesystem::remove_all(liveClassDir, error);
}

JavaVM* vm() {
    return theVm;
}

JNIEnv* env() {
    return mainEnv;
}

std::vector<std::string> takeHostCalls() {
    std::vector<std::string> calls;
    jclass cls = findClass("com/brasslo/testhost/Calls");
    if (!cls)
        return calls;
    jmethodID take = env()->GetStaticMethodID(cls, "take", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env()->CallStaticObjectMethod(cls, take));
    failOnJavaException(env(), "Calls.take");
    // A null array, as after an exception, counts as no calls.
    jsize count = array ? env()->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env()->GetObjectArrayElement(array, i));
        // Real UTF-8, as the bridge speaks it: a character past U+FFFF
        // reads back as the game wrote it.
        calls.push_back(jnistrings::toUtf8(env(), text));
        // This thread entered the VM from C++ and has no Java caller to return to, so local
        // references are not released by themselves. Each one is deleted here, or a long list
        // would pile them up.
        env()->DeleteLocalRef(text);
    }
    env()->DeleteLocalRef(array);
    env()->DeleteLocalRef(cls);
    return calls;
}

jobject newHost(const std::string& classPath) {
    jclass cls = findClass(classPath);
    if (!cls)
        return nullptr;
    // Before the constructor runs, so that native methods can already be called from it.
    bindNatives(cls, classPath);
    jmethodID constructor = env()->GetMethodID(cls, "<init>", "()V");
    jobject host = env()->NewObject(cls, constructor);
    failOnJavaException(env(), classPath.c_str());
    env()->DeleteLocalRef(cls);
    // A local reference owned by the caller; null when the constructor threw.
    return host;
}

// Calls a Java method without arguments or result. A name that does not exist raises a Java error
// in the lookup, which is reported first, and the call is skipped; the second check catches what
// the method itself throws.
void callHost(jobject host, const char* method) {
    jclass cls = env()->GetObjectClass(host);
    jmethodID id = env()->GetMethodID(cls, method, "()V");
    failOnJavaException(env(), method);
    if (id)
        env()->CallVoidMethod(host, id);
    failOnJavaException(env(), method);
    env()->DeleteLocalRef(cls);
}

void setStaticString(const char* classPath, const char* field, const char* value) {
    jclass cls = findClass(classPath);
    jfieldID id = env()->GetStaticFieldID(cls, field, "Ljava/lang/String;");
    // NewStringUTF reads modified UTF-8, which equals UTF-8 for plain text but not past U+FFFF. A
    // null value sets the Java field to null.
    jstring text = value ? env()->NewStringUTF(value) : nullptr;
    env()->SetStaticObjectField(cls, id, text);
    failOnJavaException(env(), field);
    if (text)
        env()->DeleteLocalRef(text);
    env()->DeleteLocalRef(cls);
}

// The overload for text in real UTF-8, converted by jnistrings. U+1F600 takes four bytes there but
// six in modified UTF-8, so NewStringUTF would not read it properly. A string literal picks the
// other overload.
void setStaticString(const char* classPath, const char* field, const std::string& value) {
    jclass cls = findClass(classPath);
    jfieldID id = env()->GetStaticFieldID(cls, field, "Ljava/lang/String;");
    jstring text = jnistrings::toJava(env(), value);
    env()->SetStaticObjectField(cls, id, text);
    failOnJavaException(env(), field);
    env()->DeleteLocalRef(text);
    env()->DeleteLocalRef(cls);
}

// The map has one entry for each live thread, so its size is their number at this moment. C++
// threads attached to the VM count too, which shows one that was left attached.
int liveJavaThreads() {
    jclass threadClass = env()->FindClass("java/lang/Thread");
    jmethodID all = env()->GetStaticMethodID(threadClass, "getAllStackTraces", "()Ljava/util/Map;");
    jobject map = env()->CallStaticObjectMethod(threadClass, all);
    failOnJavaException(env(), "Thread.getAllStackTraces");
    jclass mapClass = env()->FindClass("java/util/Map");
    jint size = env()->CallIntMethod(map, env()->GetMethodID(mapClass, "size", "()I"));
    env()->DeleteLocalRef(mapClass);
    env()->DeleteLocalRef(map);
    env()->DeleteLocalRef(threadClass);
    return size;
}

void setStaticBool(const char* classPath, const char* field, bool value) {
    jclass cls = findClass(classPath);
    env()->SetStaticBooleanField(cls, env()->GetStaticFieldID(cls, field, "Z"),
                                 value ? JNI_TRUE : JNI_FALSE);
    env()->DeleteLocalRef(cls);
}

void setStaticFloat(const char* classPath, const char* field, float value) {
    jclass cls = findClass(classPath);
    env()->SetStaticFloatField(cls, env()->GetStaticFieldID(cls, field, "F"), value);
    env()->DeleteLocalRef(cls);
}

// Takes the environment as an argument because it may be asked on a thread other than the main
// one, where env() must not be used.
std::string currentJavaThreadName(JNIEnv* e) {
    jclass threadClass = e->FindClass("java/lang/Thread");
    jmethodID current = e->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jobject thread = e->CallStaticObjectMethod(threadClass, current);
    failOnJavaException(e, "Thread.currentThread");
    jmethodID getName = e->GetMethodID(threadClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(e->CallObjectMethod(thread, getName));
    failOnJavaException(e, "Thread.getName");
    const char* chars = e->GetStringUTFChars(name, nullptr);
    // Copied before the release, after which the characters may be gone.
    std::string result = chars;
    e->ReleaseStringUTFChars(name, chars);
    e->DeleteLocalRef(name);
    e->DeleteLocalRef(thread);
    e->DeleteLocalRef(threadClass);
    return result;
}

// The first successful call decides for the whole process: after Full, asking for Full again gives
// true and asking for the other variant gives false. It has to come before anything looks the
// class up.
bool installLoopHost(LoopHost variant) {
    // The VM keeps the first class it found under the name for good.
    if (installedLoopHost)
        return *installedLoopHost == variant;
    const char* from =
        variant == LoopHost::Full ? BRASSLO_JVM_LOOP_CLASSES : BRASSLO_JVM_LACKING_LOOP_CLASSES;
    std::error_code error;
    std::filesystem::path target = liveClassDir / loopHostFile;
    std::filesystem::create_directories(target.parent_path(), error);
    // Each of these calls sets the error anew, so only the copy's outcome is tested; a directory
    // that could not be made shows up as a failed copy.
    std::filesystem::copy_file(std::filesystem::path(from) / loopHostFile, target,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return false;
    // Noted only after the copy, so a failed attempt can be repeated.
    installedLoopHost = variant;
    return true;
}

bool loopHostInstalled() {
    return installedLoopHost.has_value();
}

void PrintTo(const LogLine& line, std::ostream* out) {
    *out << "{" << line.priority << ", \"" << line.tag << "\", \"" << line.message << "\"}";
}

namespace {
// Guards the collected lines between the sink and take, and is shared by all captures.
std::mutex captureMutex;
}  // namespace

AndroidLogCapture::AndroidLogCapture() {
    engine::setLogToStderr(false);
    // The sink keeps a pointer to this object, which must therefore stay where it is until the
    // destructor has removed the sink. Text that does not parse as an Android log line is dropped.
    sinkId_ = engine::addLogSink([this](const std::string& text) {
        std::optional<androidlog::Line> line = androidlog::parse(text);
        if (!line)
            return;
        std::lock_guard<std::mutex> lock(captureMutex);
        lines_.push_back({line->priority, line->tag, line->message});
    });
}

AndroidLogCapture::~AndroidLogCapture() {
    engine::removeLogSink(sinkId_);
    engine::setLogToStderr(true);
}

// Swapping empties the store under the lock, so the next call returns only the lines logged since
// this one.
std::vector<LogLine> AndroidLogCapture::take() {
    std::lock_guard<std::mutex> lock(captureMutex);
    std::vector<LogLine> taken;
    taken.swap(lines_);
    return taken;
}

void BridgeTest::SetUp() {
    // Fatal, because takeHostCalls below needs the VM. That call throws away whatever was recorded
    // before the test.
    ASSERT_NE(vm(), nullptr) << "no Java VM";
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    takeHostCalls();
}

void BridgeTest::TearDown() {
    // The bridges are taken down while the loaded VM is still set; it is unset only afterwards.
    // These objects and the flags below are static and would otherwise carry over into the next
    // test.
    SystemFunctionManager::destroy();
    AndroidAdManager::destroy();
    Zu_JNI_Helper::getInstance()->finalize();
    setLoadedJavaVM(nullptr);
    ZuAds::interstitialShown = false;
    ZuAds::bannerAdVisibility = false;
    if (activity_) {
        env()->DeleteLocalRef(activity_);
        activity_ = nullptr;
    }
    engine::Application::clearTargetPlatformOverride();
    // Last, so that calls made by the teardown itself are dropped as well.
    takeHostCalls();
}

// The activity is kept for TearDown to release. A failed assertion leaves only this method, so the
// calling test goes on unless it checks for that.
void BridgeTest::startActivity() {
    activity_ = newHost("com/common/android/LaunchActivity");
    ASSERT_NE(activity_, nullptr);
    callHost(activity_, "nativeInit");
}

// Unlike the activity, the host is not kept here: the caller owns the local reference. It is null
// when the host could not be made, and nativeInit is then not called.
jobject BridgeTest::registerHost(const std::string& classPath) {
    jobject host = newHost(classPath);
    if (host)
        callHost(host, "nativeInit");
    return host;
}

}  // namespace jvmtest
