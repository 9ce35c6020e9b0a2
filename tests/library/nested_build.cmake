# Configures SOURCE in BINARY with the options after `--`, builds everything
# it defines and checks that libbrasslo.so came out and that none of the
# paths in ABSENT (relative to BINARY) did: the library built as another
# project builds it.
#   cmake -DSOURCE=<dir> -DBINARY=<dir> -DJOBS=<n> [-DABSENT=a;b] -P nested_build.cmake
#         -- -DOPTION=...
cmake_minimum_required(VERSION 3.25)
set(options)
set(after_dashes FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
    if(after_dashes)
        list(APPEND options "${CMAKE_ARGV${index}}")
    elseif("${CMAKE_ARGV${index}}" STREQUAL "--")
        set(after_dashes TRUE)
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja ${options}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring ${SOURCE} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel ${JOBS}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "building ${BINARY} failed")
endif()
file(GLOB_RECURSE built ${BINARY}/libbrasslo.so)
if(NOT built)
    message(FATAL_ERROR "no libbrasslo.so in ${BINARY}")
endif()
foreach(path IN LISTS ABSENT)
    if(EXISTS ${BINARY}/${path})
        message(FATAL_ERROR "${BINARY}/${path} was made, which this build should leave out")
    endif()
endforeach()
message(STATUS "built ${built}")
