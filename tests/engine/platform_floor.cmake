# Fails when an include runs upward through the engine's layers:
# - a file of the platform's floor (engine/platform/, its backend folders
#   such as sdl/ included) may stand only on engine/base/ and itself, so the
#   director, the scenes, the host, the script player and the game are all
#   out of its reach;
# - nothing else of the engine includes the roof (engine/host/): the host
#   and the script player stand on the engine, never the other way round.
#     cmake -DENGINE_DIR=<engine/> -P platform_floor.cmake
set(found "")

# Appends to `found` every quoted include of `sources` that `allowed` does
# not match, or that `forbidden` does.
function(check_includes sources allowed forbidden)
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
                set(included "${CMAKE_MATCH_1}")
                if(NOT included MATCHES "${allowed}" OR included MATCHES "${forbidden}")
                    string(APPEND found "\n  ${source}: ${line}")
                endif()
            endif()
        endforeach()
    endforeach()
    set(found "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE floor "${ENGINE_DIR}/platform/*.cpp" "${ENGINE_DIR}/platform/*.h")
file(GLOB_RECURSE engine "${ENGINE_DIR}/*.cpp" "${ENGINE_DIR}/*.h")
if(NOT floor OR NOT engine)
    message(FATAL_ERROR "no sources in ${ENGINE_DIR}")
endif()
check_includes("${floor}" "^engine/(base|platform(/[A-Za-z0-9_]+)?)/[A-Za-z0-9_]+\\.h$" "^$")
list(FILTER engine EXCLUDE REGEX "^${ENGINE_DIR}/host/")
check_includes("${engine}" ".*" "^engine/host/")
if(found)
    message(FATAL_ERROR "includes that run upward through the engine's layers:${found}")
endif()
