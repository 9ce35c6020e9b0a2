#include "jni/utils/ZuSystemFunction.h"

#include "engine/base/Log.h"
#include "jni/HostPlatform.h"
#include "jni/utils/DesktopHost.h"
#include "jni/utils/SystemFunctionManager.h"

namespace {

SystemFunctionManager* androidHost() {
    return hostbridge::runsOnAndroid() ? SystemFunctionManager::getInstance() : nullptr;
}

std::string text(const char* value) {
    return value ? value : "";
}

}  // namespace

void ZuSystemFunction::sendEmail(const char* subject, const char* body) {
    hostbridge::reportHostCall("sendEmail", {text(subject), text(body)});
    if (auto* host = androidHost())
        host->sendEmail(subject, body);
    else
        desktophost::report("would open a mail \"" + text(subject) + "\"");
}

void ZuSystemFunction::popAlertDialog(const char* message) {
    hostbridge::reportHostCall("popAlertDialog", {text(message)});
    if (auto* host = androidHost())
        host->popAlertDialog(message);
    else
        desktophost::report("would show the alert \"" + text(message) + "\"");
}

void ZuSystemFunction::makeToast(const char* message) {
    hostbridge::reportHostCall("makeToast", {text(message)});
}

void ZuSystemFunction::showMoreGame() {
    hostbridge::reportHostCall("showMoreGame");
    if (auto* host = androidHost())
        host->showMoreGame();
    else
        desktophost::report("would show the more-games page");
}

void ZuSystemFunction::rating() {
    hostbridge::reportHostCall("rating");
    if (auto* host = androidHost())
        host->rating();
    else
        desktophost::report("would open the rating page");
}

void ZuSystemFunction::go2MarketDetail(std::string packageName) {
    hostbridge::reportHostCall("go2MarketDetail", {packageName});
    if (auto* host = androidHost())
        host->go2MarketDetail(packageName);
    else
        desktophost::report("would open the store page of " + packageName);
}

void ZuSystemFunction::contactUs() {
    hostbridge::reportHostCall("contactUs");
    if (auto* host = androidHost())
        host->contactUs();
    else
        desktophost::report("would open the contact mail");
}

void ZuSystemFunction::sendEmailAndAssetPic(std::string subject, std::string body,
                                            std::string assetPath) {
    hostbridge::reportHostCall("sendEmailAndAssetPic", {subject, body, assetPath});
    if (auto* host = androidHost())
        host->sendEmailAndAssetPic(subject, body, assetPath);
    else
        desktophost::report("would mail \"" + subject + "\" with the asset " + assetPath);
}

void ZuSystemFunction::sendEmailAndFilePic(std::string subject, std::string body,
                                           std::string filePath) {
    hostbridge::reportHostCall("sendEmailAndFilePic", {subject, body, filePath});
    if (auto* host = androidHost())
        host->sendEmailAndFilePic(subject, body, filePath);
    else
        desktophost::report("would mail \"" + subject + "\" with the file " + filePath);
}

bool ZuSystemFunction::checkNetworkAvailable() {
    hostbridge::reportHostCall("checkNetworkAvailable");
    if (auto* host = androidHost())
        return host->checkNetworkAvailable();
    desktophost::report("would check the network; answering available");
    return true;
}

bool ZuSystemFunction::isTabletAvailable() {
    hostbridge::reportHostCall("isTabletAvailable");
    if (auto* host = androidHost())
        return host->isTabletAvailable();
    // A desktop screen is at least tablet-sized.
    desktophost::report("would ask for a tablet; answering yes");
    return true;
}

float ZuSystemFunction::densityScale() {
    hostbridge::reportHostCall("densityScale");
    if (auto* host = androidHost())
        return host->densityScale();
    desktophost::report("would ask for the screen density; answering 1.0");
    return 1.0f;
}

void ZuSystemFunction::rateUs() {
    hostbridge::reportHostCall("rateUs");
    if (auto* host = androidHost())
        host->rateUs();
    else
        desktophost::report("would open the rating page");
}

void ZuSystemFunction::dismissRateUs() {
    hostbridge::reportHostCall("dismissRateUs");
}

void ZuSystemFunction::saveImage(std::string path, engine::Ref*, SystemFunctionCallback) {
    hostbridge::reportHostCall("saveImage", {path});
}

void ZuSystemFunction::goToPrivacy() {
    hostbridge::reportHostCall("goToPrivacy");
}

void ZuSystemFunction::showNewsBlast() {
    hostbridge::reportHostCall("showNewsBlast");
    engine::log("%s", "virtual void ZuSystemFunction::showNewsBlast()");
    if (auto* host = androidHost())
        host->doNewsBlast();
    else
        desktophost::report("would show the news blast");
}

void ZuSystemFunction::showNewsBlast(NewsBlastMode mode) {
    hostbridge::reportHostCall("showNewsBlast", {std::to_string(static_cast<int>(mode))});
    if (auto* host = androidHost())
        host->doNewsBlast();
    else
        desktophost::report("would show the news blast");
}

void ZuSystemFunction::createDialog(std::string title, std::string message, std::string button,
                                    engine::Ref*, SystemFunctionCallback) {
    hostbridge::reportHostCall("createDialog", {title, message, button});
}

void ZuSystemFunction::createDialog(std::string message, std::string button) {
    hostbridge::reportHostCall("createDialog", {message, button});
}

std::string ZuSystemFunction::getSdCardPath() {
    hostbridge::reportHostCall("getSdCardPath");
    if (auto* host = androidHost())
        return host->getSdCardPath();
    return desktophost::picturesPath();
}

void ZuSystemFunction::refreshDCIM(std::string path) {
    hostbridge::reportHostCall("refreshDCIM", {path});
    if (auto* host = androidHost())
        host->refreshDCIM(path);
    else
        desktophost::report("would add " + path + " to the media index");
}

void ZuSystemFunction::endSession() {
    hostbridge::reportHostCall("endSession");
    if (auto* host = androidHost())
        host->endSession();
    else
        desktophost::endSession();
}
