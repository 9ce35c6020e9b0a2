/*
 * Receives the game's requests to the device and sends them to whichever host is there. The usual
 * path records the request with hostbridge::reportHostCall, then passes it to
 * SystemFunctionManager on Android or to desktophost elsewhere, where it mostly becomes a log line
 * or a fixed answer. The album save joins several of these steps: it asks for the storage path,
 * writes the photo through photofile, tells the player the outcome and announces the file to the
 * host. A separate cleanup removes temporaries that interrupted writes left in the album and in
 * the game's writable folder.
 */
#include "jni/utils/ZuSystemFunction.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "jni/HostPlatform.h"
#include "jni/ZuFileUtility.h"
#include "jni/utils/DesktopHost.h"
#include "jni/utils/PhotoFile.h"
#include "jni/utils/SystemFunctionManager.h"
#include "ui/Dialog.h"
#include "utils/Utils.h"

namespace {

// Null off Android, which makes "if (auto* host = androidHost())" the platform switch used below.
// On Android it is non-null even before the host has registered, so such a call ends in the
// manager's failure line, not in the desktop branch. Fetch it anew for each call, since destroy
// deletes the manager.
SystemFunctionManager* androidHost() {
    return hostbridge::runsOnAndroid() ? SystemFunctionManager::getInstance() : nullptr;
}

// Building a std::string from a null pointer is undefined, so null becomes empty here. This serves
// the recorded and logged text; the Android host gets the caller's own pointer.
std::string text(const char* value) {
    return value ? value : "";
}

// Starts with a slash because it is appended directly to the storage path: "/home/a/Pictures"
// gives "/home/a/Pictures/Brasslo". Saving and cleanup share it, so they look in the same folder.
constexpr const char* kAlbumFolder = "/Brasslo";
constexpr const char* kPhotoSaved = "Your image was saved to your Camera Roll!";
constexpr const char* kPhotoNotSaved =
    "Your image was unable to be saved. Please check your device storage and try again.";

// The one-button notice of the album save, unless a dialog is already up.
void showSaveResult(bool saved) {
    Dialog::open(engine::Director::getInstance()->getRunningScene(), DialogImageSaved,
                 saved ? kPhotoSaved : kPhotoNotSaved, "OK", nullptr, nullptr);
}

}  // namespace

// The request is recorded before the platform is chosen, so the record reads the same on both. The
// desktop line shows the subject but not the body.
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

// The desktop answers true without probing anything, so game code that asks first carries on as if
// online.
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

// The two sides differ when nothing real is known: the desktop gives a neutral 1.0, while Android
// gives 0.0 until the host has registered.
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

// On the desktop the callback gets exactly one non-null argument: the path when the file is a
// whole picture, otherwise the message. No size is passed to isWholePicture, so a complete picture
// of any size counts. The path points into this function's own copy, so a callback that wants it
// later must copy it.
void ZuSystemFunction::saveImage(std::string path, engine::Ref* target,
                                 SystemFunctionCallback callback) {
    hostbridge::reportHostCall("saveImage", {path});
    // Android's host answers nothing here; its album save tells the player.
    if (hostbridge::runsOnAndroid() || !target || !callback)
        return;
    // The desktop tells the scene whether the render target's file is there,
    // so that its camera is ready for the next photo.
    engine::RefGuard guard(target);
    // Static, so the message outlives the call, and an array rather than a literal because the
    // callback is given writable characters.
    static char notWritten[] = "The picture file was not written";
    if (photofile::isWholePicture(path))
        (target->*callback)(path.data(), nullptr);
    else
        (target->*callback)(nullptr, notWritten);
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

// The mode appears only in the recorded call, as its number; the host receives the same request as
// from the overload without a mode.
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
    // Only said: the album save's own dialog has told the player already.
    if (!hostbridge::runsOnAndroid())
        desktophost::report("would show \"" + message + "\" [" + button + "]");
}

// May be empty on Android: before the host registers, or when the Java call fails. saveToAlumn
// treats that as having no storage.
std::string ZuSystemFunction::getSdCardPath() {
    hostbridge::reportHostCall("getSdCardPath");
    if (auto* host = androidHost())
        return host->getSdCardPath();
    return desktophost::picturesPath();
}

// Whatever happens on the way, the save ends in one notice to the player and one refreshDCIM. The
// image is only read here and stays the caller's to free.
void ZuSystemFunction::saveToAlumn(engine::Image* image) {
    char name[32];
    // A 64-bit long takes at most 20 characters with its sign, so the 32 bytes hold it and the
    // ending NUL. Two photos with the same time do not collide: if 1700000000.jpg exists,
    // photofile::write picks 1700000000-2.jpg.
    std::snprintf(name, sizeof name, "%ld", static_cast<long>(Utils::getCurrentTime()));
    std::string storage = getSdCardPath();
    // A path holding a NUL names no folder: the system would read it only
    // up to the NUL, another folder than the host's.
    if (storage.find('\0') != std::string::npos) {
        engine::log("saveToAlumn: the storage path holds a NUL; it is not used");
        // Clearing the path turns this into the no-storage case, so the steps below need only the
        // one test for empty.
        storage.clear();
    }
    std::string album = storage + kAlbumFolder;
    // Without a storage path the folder would land at the root of the file
    // system, where no gallery looks: no storage, no photo.
    if (!storage.empty()) {
        // A new desktop user may have no pictures folder yet.
        if (!hostbridge::runsOnAndroid())
            desktophost::makeStorageFolder(storage);
        // The outcome is not looked at here. If the folder is still missing, photofile::write
        // cannot make its temporary in it and returns empty, and the player gets the failure
        // notice.
        ZuFileUtility::createDirectory(album.c_str());
    }
    // The extension matters beyond the name: the temporary file keeps it, and it picks the format
    // the photo is encoded in.
    std::string path = album + "/" + name + ".jpg";
    engine::log("Android: AlumnAdapter::saveToAlumn at %s", path.c_str());
    bool saved = false;
    // The order of the tests keeps the last branch the only one that dereferences image, with a
    // storage path known to exist as text. An image without pixels is left to photofile::write,
    // which refuses it with a reason.
    if (storage.empty()) {
        engine::log("saveToAlumn: no storage path; the photo is not saved");
    } else if (!image) {
        engine::log("saveToAlumn: no photo to save");
    } else {
        std::string error;
        std::string written = photofile::write(*image, path, error);
        // An empty result is the only sign of failure; error is then filled and goes to the log,
        // while the player sees the general notice.
        saved = !written.empty();
        // The photo may have been given a numbered name because the wanted one was taken. Without
        // taking over the returned path, refreshDCIM would announce the older file instead of the
        // new one.
        if (saved)
            path = written;
        else
            engine::log("saveToAlumn: %s", error.c_str());
    }
    showSaveResult(saved);
    refreshDCIM(path);
}

// Android galleries list pictures from the media index, so a new file may stay out of sight until
// the index is told of it.
void ZuSystemFunction::refreshDCIM(std::string path) {
    hostbridge::reportHostCall("refreshDCIM", {path});
    if (auto* host = androidHost())
        host->refreshDCIM(path);
    else
        desktophost::report("would add " + path + " to the media index");
}

// Unlike most desktop branches, this one acts instead of logging what would have happened.
void ZuSystemFunction::endSession() {
    hostbridge::reportHostCall("endSession");
    if (auto* host = androidHost())
        host->endSession();
    else
        desktophost::endSession();
}

// Makes two independent sweeps: the album for photo temporaries, then the writable folder for
// those of atomic writes. Both spare files younger than kStaleAfter, 600 seconds, because another
// running copy of the game may still be writing them.
void removeStaleTemporaries() {
    // Asked of the host quietly: this is no call of the game's.
    std::string storage;
    // Goes around ZuSystemFunction::getSdCardPath, which would record a host call. On Android the
    // isReady test also avoids the failure line an unregistered host would cause; storage then
    // stays empty and only the album sweep is skipped.
    if (!hostbridge::runsOnAndroid())
        storage = desktophost::picturesPath();
    else if (SystemFunctionManager::getInstance()->isReady())
        storage = SystemFunctionManager::getInstance()->getSdCardPath();
    // With an empty storage the path would be "/Brasslo" at the root of the file system, which is
    // not the game's album.
    if (!storage.empty())
        photofile::removeStaleTemporaries(storage + kAlbumFolder);
    // Runs whether or not a storage path was found, since the writable folder does not depend on
    // it.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::FileUtils::removeStaleFiles(
        files->getWritablePath(), engine::FileUtils::isWriteTemporary, photofile::kStaleAfter);
}
