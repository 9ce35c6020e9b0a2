/*
 * Carries the game's requests to a Java object that the host registers. The host's nativeInit
 * passes its object to init, which binds it and looks up the method ids; later requests go out
 * through the shared JavaHostObject with the cached id, the Java name and a failure line. The
 * singleton holds both the binding and the ids, so nativeDestroy ends all of them together.
 * Requests made before nativeInit, or after nativeDestroy, find an unbound host and come back with
 * a failure value instead of reaching Java.
 */
#include "jni/utils/SystemFunctionManager.h"

#include "jni/AndroidLog.h"
#include "jni/JniStrings.h"

namespace {

constexpr const char* logTag = "from jni";
// Names the source of the lines that say a call is on its way to the host.
constexpr const char* sourcePath = "jni/utils/Zu_SystemFunction_Android";

}  // namespace

// Null until the first getInstance and again after destroy, so no manager is built as the library
// loads.
SystemFunctionManager* SystemFunctionManager::instance = nullptr;

// Creates the manager on first use, still unbound: getting an instance says nothing about whether
// calls reach Java, which isReady answers.
SystemFunctionManager* SystemFunctionManager::getInstance() {
    if (!instance)
        instance = new SystemFunctionManager();
    return instance;
}

// Harmless before any getInstance or when called twice, since deleting null does nothing.
// Resetting the pointer makes the next getInstance build a new manager instead of returning the
// deleted one; a pointer a caller kept from before is dead.
void SystemFunctionManager::destroy() {
    delete instance;
    instance = nullptr;
}

// Each row pairs the address of an id field with the Java method to look up and the line to log
// when the lookup fails. A new request therefore needs a field, a row here and a method that uses
// the id. ratingId and rateUsId are both looked up from hostmethods::rating, so they lead to the
// same Java method.
bool SystemFunctionManager::init(JNIEnv* env, jobject object) {
    // A trace line despite its name: it is written on every init, not only on a failed one.
    JavaHostObject::logError("bool SystemFunctionManager::init(JNIEnv*, jobject)");
    return host.bind(
        env, object, "get ZuSystemFunction class Failed!",
        {
            {&sendMailByIntentId, hostmethods::sendMailByIntent, "get Method SendEmail id Failed!"},
            {&popAlertDialogId, hostmethods::popAlertDialog,
             "get Method popAlertDialog id Failed!"},
            {&makeToastId, hostmethods::makeToast, "get Method makeToast id Failed!"},
            {&showMoreGameId, hostmethods::showMoreGame, "get Method ShowMoreGame id Failed!"},
            {&go2MarketDetailId, hostmethods::go2MarketDetail,
             "get MethodGo2MarketDetail id Failed!"},
            {&ratingId, hostmethods::rating, "get MethodRating id Failed!"},
            {&contactUsId, hostmethods::contactUs, "get MethodContactUs id Failed!"},
            {&sendEmailAndAssetPicId, hostmethods::sendEmailAndAssetPic,
             "get MethodSendEmailAndAssetPic id Failed!"},
            {&sendEmailAndFilePicId, hostmethods::sendEmailAndFilePic,
             "get MethodSendEmailAndFilePic id Failed!"},
            {&getSdCardPathId, hostmethods::getSdCardPath, "get MethodGetSdCardPath id Failed!"},
            {&checkNetworkAvailableId, hostmethods::checkNetworkAvailable,
             "get MethodCheckNetworkAvailable id Failed!"},
            {&isTabletAvailableId, hostmethods::isTabletAvailable,
             "get MethodIsTableAvailable id Failed!"},
            {&densityScaleId, hostmethods::densityScale, "get MethodDensityScale id Failed!"},
            {&rateUsId, hostmethods::rating, "get MethodRateUs id Failed!"},
            {&newsBlastId, hostmethods::newsBlast, "get MethodNewsBlast id Failed!"},
            {&endSessionId, hostmethods::endSession, "get MethodEndSession id Failed!"},
            {&refreshDCIMId, hostmethods::refreshDCIM, "get MethodRefreshDCIM id Failed!"},
        },
        "Cache zuSFJava Failed!");
}

// The pointers go on as given, without a null check here.
void SystemFunctionManager::sendEmail(const char* subject, const char* body) {
    host.callWithStrings(sendMailByIntentId, "sendMailByIntent",
                         "SystemFunctionManager::sendEmail() failed!", {subject, body});
}

void SystemFunctionManager::popAlertDialog(const char* message) {
    host.callWithStrings(popAlertDialogId, "popAlertDialog",
                         "SystemFunctionManager::popAlertDialog() failed!", {message});
}

void SystemFunctionManager::makeToast(const char* message) {
    host.callWithStrings(makeToastId, "makeToast", "SystemFunctionManager::makeToast() failed!",
                         {message});
}

void SystemFunctionManager::showMoreGame() {
    host.callVoid(showMoreGameId, "showMoreGame", "SystemFunctionManager::showMoreGame() failed!");
}

// The text is handed on as a C string, so a NUL inside the name would end it early. The pointer
// stays good because packageName outlives the call.
void SystemFunctionManager::go2MarketDetail(const std::string& packageName) {
    host.callWithStrings(go2MarketDetailId, "go2MarketDetail",
                         "SystemFunctionManager::Go2MarketDetail() failed!", {packageName.c_str()});
}

void SystemFunctionManager::rating() {
    host.callVoid(ratingId, "rating", "SystemFunctionManager::rating() failed!");
}

void SystemFunctionManager::contactUs() {
    host.callVoid(contactUsId, "contactUs", "SystemFunctionManager::ContactUs() failed!");
}

// The order subject, body, picture path is the order in which the Java method receives them; all
// three are strings, so swapping two would still compile.
void SystemFunctionManager::sendEmailAndAssetPic(const std::string& subject,
                                                 const std::string& body,
                                                 const std::string& assetPath) {
    host.callWithStrings(sendEmailAndAssetPicId, "sendEmailAndAssetPic",
                         "SystemFunctionManager::sendEmailAndAssetPic() failed!",
                         {subject.c_str(), body.c_str(), assetPath.c_str()});
}

void SystemFunctionManager::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                                const std::string& filePath) {
    host.callWithStrings(sendEmailAndFilePicId, "sendEmailAndFilePic",
                         "SystemFunctionManager::sendEmailAndFilePic() failed!",
                         {subject.c_str(), body.c_str(), filePath.c_str()});
}

// An empty string stands for each way this can fail: no environment to call in, a Java exception,
// or a null answer. Callers need to test only for empty.
std::string SystemFunctionManager::getSdCardPath() {
    JNIEnv* env = host.callEnvironment("SystemFunctionManager::getSdCardPath() failed!");
    if (!env)
        return "";
    auto text = static_cast<jstring>(env->CallObjectMethod(host.get(), getSdCardPathId));
    // Has to come before the conversion: JNI allows very few calls while an exception is pending.
    JavaHostObject::dropException(env, "getSdCardPath");
    if (!text)
        return "";
    std::string path = jnistrings::toUtf8(env, text);
    // The text has been copied into path by now. Releasing the reference by hand keeps repeated
    // calls from filling the local reference table when no return to Java frees it.
    env->DeleteLocalRef(text);
    return path;
}

bool SystemFunctionManager::checkNetworkAvailable() {
    return host.callBool(checkNetworkAvailableId, "checkNetworkAvailable",
                         "SystemFunctionManager::checkNetworkAvailable() failed!");
}

bool SystemFunctionManager::isTabletAvailable() {
    return host.callBool(isTabletAvailableId, "isTabletAvailable",
                         "SystemFunctionManager::isTabletAvailable() failed!");
}

// Answers 0.0 when there is no environment to call in, so a caller that divides by the scale must
// check it first.
float SystemFunctionManager::densityScale() {
    JNIEnv* env = host.callEnvironment("SystemFunctionManager::densityScale() failed!");
    if (!env)
        return 0.0f;
    jfloat scale = env->CallFloatMethod(host.get(), densityScaleId);
    JavaHostObject::dropException(env, "densityScale");
    return scale;
}

// Uses an id of its own, but the Java method behind it is the one rating() calls; only the failure
// line tells the two apart.
void SystemFunctionManager::rateUs() {
    host.callVoid(rateUsId, "rating", "SystemFunctionManager::rateUs() failed!");
}

void SystemFunctionManager::dismissRateUs() {}

void SystemFunctionManager::doNewsBlast() {
    // The trace line is written only when the call can go out. An unbound host still falls through
    // to callVoid, which then logs the failure.
    if (host.isBound())
        __android_log_print(ANDROID_LOG_ERROR, logTag, "%s %s", sourcePath, "doNewsBlast");
    host.callVoid(newsBlastId, "newsBlast", "SystemFunctionManager::doNewsBlast() failed!");
}

void SystemFunctionManager::endSession() {
    host.callVoid(endSessionId, "endSession", "SystemFunctionManager::endSession() failed!");
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    // Returns before the trace line, so the log does not claim a call is on its way. The line
    // written is "SystemFunctionManager::refreshDCIM() failed!", the same text callWithStrings is
    // given below.
    if (!host.isBound()) {
        __android_log_print(ANDROID_LOG_ERROR, logTag, "SystemFunctionManager::%s() failed!",
                            "refreshDCIM");
        return;
    }
    __android_log_print(ANDROID_LOG_ERROR, logTag, "%s %s", sourcePath, "refreshDCIM");
    host.callWithStrings(refreshDCIMId, "refreshDCIM",
                         "SystemFunctionManager::refreshDCIM() failed!", {path.c_str()});
}

extern "C" {

// The Java runtime finds this function by its exported name, which spells out the package, class
// and method; renaming any of them on one side alone breaks the lookup. The result of init is not
// passed back to Java.
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject object) {
    JavaHostObject::logError("Java_com_common_android_jni_ZuSystemFunction_nativeInit");
    SystemFunctionManager::getInstance()->init(env, object);
}

// Both parameters stay unnamed because the singleton alone is needed to let go of the host object.
JNIEXPORT void JNICALL Java_com_common_android_jni_ZuSystemFunction_nativeDestroy(JNIEnv*,
                                                                                  jobject) {
    SystemFunctionManager::destroy();
}
}
