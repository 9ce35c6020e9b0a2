// The game's door to the platform: store pages, mail, alerts, the news blast,
// the storage path and the end of the session. Scenes make a temporary
// instance, call one operation and delete it. On Android the calls reach the
// host's Java object; on the desktop this library answers them itself: the
// pictures folder is the storage, saveImage reports whether its file was
// written, and a dialog request only logs (the album save shows its own).
#pragma once

#include <string>

namespace engine {
class Image;
class Ref;
}  // namespace engine

// How the news blast is asked for; the host decides what each mode shows.
enum NewsBlastMode {
    NewsBlastModeLaunch = 0,
    NewsBlastModeReturnHome = 2,
};

// Result call-back of saveImage and the five-argument createDialog: on
// success the first pointer is non-null, otherwise the second points to a C
// string with the reason.
using SystemFunctionCallback = void (engine::Ref::*)(void* success, void* error);

class ZuSystemFunction {
  public:
    virtual void sendEmail(const char* subject, const char* body);
    virtual void popAlertDialog(const char* message);
    virtual void makeToast(const char* message);
    virtual void showMoreGame();
    virtual void rating();
    virtual void go2MarketDetail(std::string packageName);
    virtual void contactUs();
    virtual void sendEmailAndAssetPic(std::string subject, std::string body, std::string assetPath);
    virtual void sendEmailAndFilePic(std::string subject, std::string body, std::string filePath);
    virtual bool checkNetworkAvailable();
    virtual bool isTabletAvailable();
    virtual float densityScale();
    virtual void rateUs();
    virtual void dismissRateUs();
    virtual void saveImage(std::string path, engine::Ref* target, SystemFunctionCallback callback);
    virtual void goToPrivacy();
    virtual void showNewsBlast();
    virtual void showNewsBlast(NewsBlastMode mode);
    virtual void createDialog(std::string title, std::string message, std::string button,
                              engine::Ref* target, SystemFunctionCallback callback);
    virtual void createDialog(std::string message, std::string button);

    std::string getSdCardPath();
    // Writes the photo as a JPEG named by the time into the album folder
    // under the storage path, tells the player in a one-button dialog whether
    // it was saved, and asks the host to index the file.
    void saveToAlumn(engine::Image* image);
    void refreshDCIM(std::string path);
    void endSession();
};

// At start-up: removes what a run killed while saving left behind, the
// photos' temporary files in the album folder and the atomic writes'
// (the settings file's among them) in the writable folder. Files written
// recently are left, as another run may be writing them now.
void removeStaleTemporaries();
