#include "jni/utils/SystemFunctionManager.h"

#include <vector>

#include "jni/AndroidLog.h"
#include "jni/Zu_JNI_Helper.h"

namespace {

constexpr const char* logTag = "from jni";
// Names the source of the lines that say a call is on its way to the host.
constexpr const char* sourcePath = "jni/utils/Zu_SystemFunction_Android";

void logError(const char* text) {
    __android_log_print(ANDROID_LOG_ERROR, logTag, "%s", text);
}

// A Java exception left pending would make every later JNI call on this
// thread undefined; the host's exceptions are dropped with one line.
void dropHostException(JNIEnv* env, const char* method) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_ERROR, logTag, "%s: the host raised an exception", method);
    }
}

}  // namespace

SystemFunctionManager* SystemFunctionManager::instance = nullptr;

SystemFunctionManager* SystemFunctionManager::getInstance() {
    if (!instance)
        instance = new SystemFunctionManager();
    return instance;
}

void SystemFunctionManager::destroy() {
    delete instance;
    instance = nullptr;
}

SystemFunctionManager::~SystemFunctionManager() {
    releaseReferences(Zu_JNI_Helper::getJNIEnv());
}

void SystemFunctionManager::releaseReferences(JNIEnv* env) {
    Zu_JNI_Helper::deleteGlobalRef(env, javaClass);
    Zu_JNI_Helper::deleteGlobalRef(env, zuSFJava);
    javaClass = nullptr;
    zuSFJava = nullptr;
}

bool SystemFunctionManager::init(JNIEnv* env, jobject object) {
    logError("bool SystemFunctionManager::init(JNIEnv*, jobject)");
    if (!env)
        return false;
    // A second registration replaces the first instead of leaking its references.
    releaseReferences(env);

    jclass cls = object ? env->GetObjectClass(object) : nullptr;
    if (!cls) {
        logError("get ZuSystemFunction class Failed!");
        return false;
    }
    javaClass = Zu_JNI_Helper::makeGlobalRef(env, cls);

    struct Lookup {
        jmethodID SystemFunctionManager::*id;
        const char* name;
        const char* signature;
        const char* failureLine;
    };
    static constexpr const char* oneString = "(Ljava/lang/String;)V";
    static constexpr const char* threeStrings =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const Lookup lookups[] = {
        {&SystemFunctionManager::sendMailByIntentId, "sendMailByIntent",
         "(Ljava/lang/String;Ljava/lang/String;)V", "get Method SendEmail id Failed!"},
        {&SystemFunctionManager::popAlertDialogId, "popAlertDialog", oneString,
         "get Method popAlertDialog id Failed!"},
        {&SystemFunctionManager::makeToastId, "makeToast", oneString,
         "get Method makeToast id Failed!"},
        {&SystemFunctionManager::showMoreGameId, "showMoreGame", "()V",
         "get Method ShowMoreGame id Failed!"},
        {&SystemFunctionManager::go2MarketDetailId, "go2MarketDetail", oneString,
         "get MethodGo2MarketDetail id Failed!"},
        {&SystemFunctionManager::ratingId, "rating", "()V", "get MethodRating id Failed!"},
        {&SystemFunctionManager::contactUsId, "contactUs", "()V", "get MethodContactUs id Failed!"},
        {&SystemFunctionManager::sendEmailAndAssetPicId, "sendEmailAndAssetPic", threeStrings,
         "get MethodSendEmailAndAssetPic id Failed!"},
        {&SystemFunctionManager::sendEmailAndFilePicId, "sendEmailAndFilePic", threeStrings,
         "get MethodSendEmailAndFilePic id Failed!"},
        {&SystemFunctionManager::getSdCardPathId, "getSdCardPath", "()Ljava/lang/String;",
         "get MethodGetSdCardPath id Failed!"},
        {&SystemFunctionManager::checkNetworkAvailableId, "checkNetworkAvailable", "()Z",
         "get MethodCheckNetworkAvailable id Failed!"},
        {&SystemFunctionManager::isTabletAvailableId, "isTabletAvailable", "()Z",
         "get MethodIsTableAvailable id Failed!"},
        {&SystemFunctionManager::densityScaleId, "densityScale", "()F",
         "get MethodDensityScale id Failed!"},
        {&SystemFunctionManager::rateUsId, "rating", "()V", "get MethodRateUs id Failed!"},
        {&SystemFunctionManager::newsBlastId, "newsBlast", "()V", "get MethodNewsBlast id Failed!"},
        {&SystemFunctionManager::endSessionId, "endSession", "()V",
         "get MethodEndSession id Failed!"},
        {&SystemFunctionManager::refreshDCIMId, "refreshDCIM", oneString,
         "get MethodRefreshDCIM id Failed!"},
    };
    for (const Lookup& lookup : lookups) {
        jmethodID id =
            env->GetMethodID(static_cast<jclass>(javaClass), lookup.name, lookup.signature);
        if (!id) {
            // The lookup leaves NoSuchMethodError pending; it must not outlive us.
            env->ExceptionClear();
            logError(lookup.failureLine);
            return false;
        }
        this->*lookup.id = id;
    }

    zuSFJava = env->NewGlobalRef(object);
    if (!zuSFJava) {
        logError("Cache zuSFJava Failed!");
        return false;
    }
    return true;
}

JNIEnv* SystemFunctionManager::callEnvironment(const char* failureLine) {
    JNIEnv* env = zuSFJava ? Zu_JNI_Helper::getJNIEnv() : nullptr;
    if (!env)
        logError(failureLine);
    return env;
}

void SystemFunctionManager::callVoid(jmethodID method, const char* name, const char* failureLine) {
    JNIEnv* env = callEnvironment(failureLine);
    if (!env)
        return;
    env->CallVoidMethod(zuSFJava, method);
    dropHostException(env, name);
}

void SystemFunctionManager::callWithStrings(jmethodID method, const char* name,
                                            const char* failureLine,
                                            std::initializer_list<const char*> texts) {
    JNIEnv* env = callEnvironment(failureLine);
    if (!env)
        return;
    std::vector<jstring> strings;
    for (const char* text : texts)
        strings.push_back(env->NewStringUTF(text ? text : ""));
    switch (strings.size()) {
        case 1:
            env->CallVoidMethod(zuSFJava, method, strings[0]);
            break;
        case 2:
            env->CallVoidMethod(zuSFJava, method, strings[0], strings[1]);
            break;
        default:
            env->CallVoidMethod(zuSFJava, method, strings[0], strings[1], strings[2]);
            break;
    }
    dropHostException(env, name);
    for (jstring string : strings)
        env->DeleteLocalRef(string);
}

bool SystemFunctionManager::callBool(jmethodID method, const char* name, const char* failureLine) {
    JNIEnv* env = callEnvironment(failureLine);
    if (!env)
        return true;
    jboolean result = env->CallBooleanMethod(zuSFJava, method);
    dropHostException(env, name);
    return result == JNI_TRUE;
}

void SystemFunctionManager::sendEmail(const char* subject, const char* body) {
    callWithStrings(sendMailByIntentId, "sendMailByIntent",
                    "SystemFunctionManager::sendEmail() failed!", {subject, body});
}

void SystemFunctionManager::popAlertDialog(const char* message) {
    callWithStrings(popAlertDialogId, "popAlertDialog",
                    "SystemFunctionManager::popAlertDialog() failed!", {message});
}

void SystemFunctionManager::makeToast(const char* message) {
    callWithStrings(makeToastId, "makeToast", "SystemFunctionManager::makeToast() failed!",
                    {message});
}

void SystemFunctionManager::showMoreGame() {
    callVoid(showMoreGameId, "showMoreGame", "SystemFunctionManager::showMoreGame() failed!");
}

void SystemFunctionManager::go2MarketDetail(const std::string& packageName) {
    callWithStrings(go2MarketDetailId, "go2MarketDetail",
                    "SystemFunctionManager::Go2MarketDetail() failed!", {packageName.c_str()});
}

void SystemFunctionManager::rating() {
    callVoid(ratingId, "rating", "SystemFunctionManager::rating() failed!");
}

void SystemFunctionManager::contactUs() {
    callVoid(contactUsId, "contactUs", "SystemFunctionManager::ContactUs() failed!");
}

void SystemFunctionManager::sendEmailAndAssetPic(const std::string& subject,
                                                 const std::string& body,
                                                 const std::string& assetPath) {
    callWithStrings(sendEmailAndAssetPicId, "sendEmailAndAssetPic",
                    "SystemFunctionManager::sendEmailAndAssetPic() failed!",
                    {subject.c_str(), body.c_str(), assetPath.c_str()});
}

void SystemFunctionManager::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                                const std::string& filePath) {
    callWithStrings(sendEmailAndFilePicId, "sendEmailAndFilePic",
                    "SystemFunctionManager::sendEmailAndFilePic() failed!",
                    {subject.c_str(), body.c_str(), filePath.c_str()});
}

std::string SystemFunctionManager::getSdCardPath() {
    JNIEnv* env = callEnvironment("SystemFunctionManager::getSdCardPath() failed!");
    if (!env)
        return "";
    auto text = static_cast<jstring>(env->CallObjectMethod(zuSFJava, getSdCardPathId));
    dropHostException(env, "getSdCardPath");
    if (!text)
        return "";
    std::string path;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        path = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    env->DeleteLocalRef(text);
    return path;
}

bool SystemFunctionManager::checkNetworkAvailable() {
    return callBool(checkNetworkAvailableId, "checkNetworkAvailable",
                    "SystemFunctionManager::checkNetworkAvailable() failed!");
}

bool SystemFunctionManager::isTabletAvailable() {
    return callBool(isTabletAvailableId, "isTabletAvailable",
                    "SystemFunctionManager::isTabletAvailable() failed!");
}

float SystemFunctionManager::densityScale() {
    JNIEnv* env = callEnvironment("SystemFunctionManager::densityScale() failed!");
    if (!env)
        return 0.0f;
    jfloat scale = env->CallFloatMethod(zuSFJava, densityScaleId);
    dropHostException(env, "densityScale");
    return scale;
}

void SystemFunctionManager::rateUs() {
    callVoid(rateUsId, "rating", "SystemFunctionManager::rateUs() failed!");
}

void SystemFunctionManager::dismissRateUs() {}

void SystemFunctionManager::doNewsBlast() {
    if (zuSFJava)
        __android_log_print(ANDROID_LOG_ERROR, logTag, "%s %s", sourcePath, "doNewsBlast");
    callVoid(newsBlastId, "newsBlast", "SystemFunctionManager::doNewsBlast() failed!");
}

void SystemFunctionManager::endSession() {
    callVoid(endSessionId, "endSession", "SystemFunctionManager::endSession() failed!");
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    if (!zuSFJava) {
        __android_log_print(ANDROID_LOG_ERROR, logTag, "SystemFunctionManager::%s() failed!",
                            "refreshDCIM");
        return;
    }
    __android_log_print(ANDROID_LOG_ERROR, logTag, "%s %s", sourcePath, "refreshDCIM");
    callWithStrings(refreshDCIMId, "refreshDCIM", "SystemFunctionManager::refreshDCIM() failed!",
                    {path.c_str()});
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject object) {
    logError("Java_com_common_android_jni_ZuSystemFunction_nativeInit");
    SystemFunctionManager::getInstance()->init(env, object);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_ZuSystemFunction_nativeDestroy(JNIEnv*,
                                                                                  jobject) {
    SystemFunctionManager::destroy();
}
}
