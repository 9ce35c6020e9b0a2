// Every Java method the bridges look up on the host, with the class that
// must declare it: the bridges take names and signatures from here and
// nowhere else, and the test of the app's Java host classes
// (tests/android/) checks each entry of `allHostMethods` against the
// compiled classes, so a signature changed on one side fails there.
#pragma once

#include <string_view>

namespace hostmethods {

struct HostMethod {
    const char* javaClass;  // as FindClass names it
    const char* name;
    const char* signature;
    bool isStatic;
};

inline constexpr const char* systemFunctionClass = "com/common/android/jni/ZuSystemFunction";
inline constexpr const char* adsClass = "com/common/android/jni/ZuAds";
inline constexpr const char* loopSoundClass = "com/norvamble/android_brasslo/HostLoopSound";

namespace signature {
inline constexpr const char* none = "()V";
inline constexpr const char* oneString = "(Ljava/lang/String;)V";
inline constexpr const char* twoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr const char* threeStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace signature

// The system-function object, an instance of systemFunctionClass.
inline constexpr HostMethod sendMailByIntent{systemFunctionClass, "sendMailByIntent",
                                             signature::twoStrings, false};
inline constexpr HostMethod popAlertDialog{systemFunctionClass, "popAlertDialog",
                                           signature::oneString, false};
inline constexpr HostMethod makeToast{systemFunctionClass, "makeToast", signature::oneString,
                                      false};
inline constexpr HostMethod showMoreGame{systemFunctionClass, "showMoreGame", signature::none,
                                         false};
inline constexpr HostMethod go2MarketDetail{systemFunctionClass, "go2MarketDetail",
                                            signature::oneString, false};
inline constexpr HostMethod rating{systemFunctionClass, "rating", signature::none, false};
inline constexpr HostMethod contactUs{systemFunctionClass, "contactUs", signature::none, false};
inline constexpr HostMethod sendEmailAndAssetPic{systemFunctionClass, "sendEmailAndAssetPic",
                                                 signature::threeStrings, false};
inline constexpr HostMethod sendEmailAndFilePic{systemFunctionClass, "sendEmailAndFilePic",
                                                signature::threeStrings, false};
inline constexpr HostMethod getSdCardPath{systemFunctionClass, "getSdCardPath",
                                          "()Ljava/lang/String;", false};
inline constexpr HostMethod checkNetworkAvailable{systemFunctionClass, "checkNetworkAvailable",
                                                  "()Z", false};
inline constexpr HostMethod isTabletAvailable{systemFunctionClass, "isTabletAvailable", "()Z",
                                              false};
inline constexpr HostMethod densityScale{systemFunctionClass, "densityScale", "()F", false};
inline constexpr HostMethod newsBlast{systemFunctionClass, "newsBlast", signature::none, false};
inline constexpr HostMethod endSession{systemFunctionClass, "endSession", signature::none, false};
inline constexpr HostMethod refreshDCIM{systemFunctionClass, "refreshDCIM", signature::oneString,
                                        false};

// The advertising object, an instance of adsClass.
inline constexpr HostMethod requestAds{adsClass, "requestAds", signature::none, false};
inline constexpr HostMethod requestInterstitialAds{adsClass, "requestInterstitialAds",
                                                   signature::none, false};
inline constexpr HostMethod requestInterstitialAdsForType{adsClass, "requestInterstitialAds",
                                                          "(I)V", false};
inline constexpr HostMethod removeAds{adsClass, "removeAds", signature::none, false};
inline constexpr HostMethod setAdsVisibility{adsClass, "setAdsVisibility", "(Z)V", false};

// The looping sounds: static methods of loopSoundClass, found by name.
inline constexpr HostMethod preloadLoopSounds{loopSoundClass, "preloadLoopSounds",
                                              signature::oneString, true};
inline constexpr HostMethod unloadLoopSounds{loopSoundClass, "unloadLoopSounds",
                                             signature::oneString, true};
inline constexpr HostMethod playLoopSound{loopSoundClass, "playLoopSound", "(Ljava/lang/String;Z)V",
                                          true};
inline constexpr HostMethod pauseLoopSound{loopSoundClass, "pauseLoopSound", signature::oneString,
                                           true};
inline constexpr HostMethod stopLoopSound{loopSoundClass, "stopLoopSound", signature::oneString,
                                          true};

inline constexpr const HostMethod* allHostMethods[] = {
    &sendMailByIntent,
    &popAlertDialog,
    &makeToast,
    &showMoreGame,
    &go2MarketDetail,
    &rating,
    &contactUs,
    &sendEmailAndAssetPic,
    &sendEmailAndFilePic,
    &getSdCardPath,
    &checkNetworkAvailable,
    &isTabletAvailable,
    &densityScale,
    &newsBlast,
    &endSession,
    &refreshDCIM,
    &requestAds,
    &requestInterstitialAds,
    &requestInterstitialAdsForType,
    &removeAds,
    &setAdsVisibility,
    &preloadLoopSounds,
    &unloadLoopSounds,
    &playLoopSound,
    &pauseLoopSound,
    &stopLoopSound,
};

// By value: GCC's sanitizer builds do not compare two objects' addresses in
// a constant expression.
constexpr bool isListed(const HostMethod& method) {
    for (const HostMethod* listed : allHostMethods) {
        if (std::string_view(listed->javaClass) == method.javaClass &&
            std::string_view(listed->name) == method.name &&
            std::string_view(listed->signature) == method.signature &&
            listed->isStatic == method.isStatic)
            return true;
    }
    return false;
}

// What the bridges look a method up by: made at compile time from an entry
// of allHostMethods only, so that no lookup escapes the test.
class ListedMethod {
  public:
    consteval ListedMethod(const HostMethod& method) : method_(&method) {
        if (!isListed(method))
            throw "a host method missing from allHostMethods";
    }
    const HostMethod& operator*() const { return *method_; }
    const HostMethod* operator->() const { return method_; }

  private:
    const HostMethod* method_;
};

}  // namespace hostmethods
