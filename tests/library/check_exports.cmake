# What libbrasslo.so shows the loader: exactly JNI_OnLoad, SDL_main (which
# SDL's activity runs) and the com.common.android entry points, each of those
# the host calls among them.
#   cmake -DNM=nm -DLIBRARY=libbrasslo.so -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
        list(APPEND exported "${CMAKE_MATCH_1}")
    endif()
endforeach()
set(stray)
foreach(symbol IN LISTS exported)
    if(NOT symbol MATCHES "^(JNI_OnLoad|SDL_main|Java_com_common_android_[A-Za-z0-9_]+)$")
        list(APPEND stray "${symbol}")
    endif()
endforeach()
if(stray)
    list(LENGTH stray count)
    list(SUBLIST stray 0 20 shown)
    message(FATAL_ERROR "${count} symbols exported besides the entry points, such as: ${shown}")
endif()
foreach(needed JNI_OnLoad SDL_main
        Java_com_common_android_LaunchActivity_nativeInit
        Java_com_common_android_LaunchActivity_nativeFinalize
        Java_com_common_android_jni_ZuSystemFunction_nativeInit
        Java_com_common_android_jni_ZuSystemFunction_nativeDestroy
        Java_com_common_android_jni_ZuAds_nativeInit
        Java_com_common_android_jni_ZuAds_nativeDestroy
        Java_com_common_android_jni_ZuAds_nativeAdLoadSuccessfully
        Java_com_common_android_jni_ZuAds_nativeAdLoadFailed
        Java_com_common_android_jni_ZuAds_nativeClickedBannerAd
        Java_com_common_android_jni_ZuAds_nativeInterstitialAdLoaded
        Java_com_common_android_jni_ZuAds_nativeInterstitialAdFailed
        Java_com_common_android_jni_ZuAds_nativeInterstitialAdShown
        Java_com_common_android_jni_ZuAds_nativeInterstitialAdDismissed
        Java_com_common_android_GameSurface_nativeCreate
        Java_com_common_android_GameSurface_nativeFrames
        Java_com_common_android_GameSurface_nativeDestroy)
    if(NOT needed IN_LIST exported)
        message(FATAL_ERROR "${LIBRARY} does not export ${needed}")
    endif()
endforeach()
list(LENGTH exported count)
message(STATUS "${count} entry points exported, nothing else")
