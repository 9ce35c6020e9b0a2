# The libraries the engine builds on, each reached through one CMake target.
# An app that builds SDL and its companions from their sources
# (add_subdirectory, as an Android app's NDK build does) has defined the
# targets before it adds this project, and they are used as they stand;
# everywhere else the packages' own CMake configs define them (Debian ships
# one in each architecture's folder, so the ARM cross builds find theirs).
# Nothing is looked up through pkg-config: an NDK has none.
#
# BRASSLO_DEPENDENCY_SOURCES names source folders to add before the look-up,
# in order, for a build that takes this project as its root (the Android
# app's Gradle build names SDL's, SDL_image's, SDL_mixer's, SDL_ttf's and
# pugixml's sources there): their own lists define the targets.
#
#   brasslo_require_target(<target> <package> [NO_CONFIG]
#                          [LIBRARY <name> HEADER <file> [HEADER_SUFFIX <dir>]])
#
# LIBRARY and HEADER are for a package whose build ships no CMake config:
# <target> is then made from the library and the header's folder, found the
# ordinary way (find_library, find_path). NO_CONFIG skips the config
# altogether, for a package whose config cannot be loaded (Debian's libzip
# names command-line tools its -dev package does not bring, and loading it
# fails the configure).
#
# Called from the top-level list, so that the imported targets are seen by
# every folder of the project.
function(brasslo_require_target target package)
    cmake_parse_arguments(PARSE_ARGV 2 arg "NO_CONFIG" "LIBRARY;HEADER;HEADER_SUFFIX" "")
    if(TARGET ${target})
        return()
    endif()
    if(arg_NO_CONFIG)
    elseif(arg_LIBRARY)
        find_package(${package} CONFIG QUIET)
    else()
        find_package(${package} CONFIG REQUIRED)
    endif()
    if(TARGET ${target})
        return()
    endif()
    if(NOT arg_LIBRARY)
        message(FATAL_ERROR "${package}'s CMake config defines no target ${target}")
    endif()
    find_library(BRASSLO_${package}_LIBRARY ${arg_LIBRARY} REQUIRED)
    find_path(BRASSLO_${package}_INCLUDE_DIR ${arg_HEADER} PATH_SUFFIXES ${arg_HEADER_SUFFIX}
              REQUIRED)
    add_library(${target} UNKNOWN IMPORTED)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${BRASSLO_${package}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${BRASSLO_${package}_INCLUDE_DIR}")
endfunction()

set(BRASSLO_DEPENDENCY_SOURCES "" CACHE STRING
    "Source folders of the dependencies, added before they are looked up (an app's NDK build)")
foreach(source IN LISTS BRASSLO_DEPENDENCY_SOURCES)
    cmake_path(GET source FILENAME name)
    add_subdirectory(${source} ${CMAKE_CURRENT_BINARY_DIR}/dependencies/${name})
endforeach()

brasslo_require_target(SDL2::SDL2 SDL2)
brasslo_require_target(SDL2_image::SDL2_image SDL2_image)
brasslo_require_target(SDL2_mixer::SDL2_mixer SDL2_mixer)
brasslo_require_target(SDL2_ttf::SDL2_ttf SDL2_ttf)
brasslo_require_target(pugixml::pugixml pugixml)
# A .zip of the package is read with libzip on the desktop and in the ARM
# builds; on Android the archive is the APK's assets, read through SDL.
if(NOT ANDROID)
    brasslo_require_target(libzip::zip libzip NO_CONFIG LIBRARY zip HEADER zip.h)
endif()
find_package(Threads REQUIRED)
