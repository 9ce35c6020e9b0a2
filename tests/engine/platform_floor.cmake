# Fails when a file of the platform's floor (engine/platform/) includes
# anything above it: the floor may stand only on engine/base/ and itself, so
# the director, the scenes, the host, the script player and the game are all
# out of its reach.
#     cmake -DPLATFORM_DIR=<engine/platform/> -P platform_floor.cmake
file(GLOB_RECURSE sources "${PLATFORM_DIR}/*.cpp" "${PLATFORM_DIR}/*.h")
if(NOT sources)
    message(FATAL_ERROR "no sources in ${PLATFORM_DIR}")
endif()
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
            set(included "${CMAKE_MATCH_1}")
            if(NOT included MATCHES "^engine/(base|platform)/[A-Za-z0-9_]+\\.h$")
                string(APPEND found "\n  ${source}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "the platform's floor includes from above it:${found}")
endif()
