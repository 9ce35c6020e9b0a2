# How long a test may take, in one place. Every test states the limit it
# needs on this machine's own build (the default below unless it says
# otherwise); the limit CTest enforces is that times the build's factor, and
# the factor reaches the test itself, so the limits a test sets inside scale
# with it: the e2e harness's on each run it starts through the environment
# (BRASSLO_TIMEOUT_FACTOR), a C++ test's waiting on a child or a device
# through a definition of the same name (tests/engine/TimeLimit.h).
#
# The factor: 1 for a native build, more under the sanitizers, which run the
# code several times slower, and far more under emulation, where qemu-user
# runs every instruction in software and a loaded 2-core machine shares its
# cores among the emulated tests. BRASSLO_TIMEOUT_FACTOR given at configure
# time (as a cache variable or in the environment) overrides it.
set(BRASSLO_TEST_TIMEOUT 120 CACHE STRING "A test's limit in seconds, before the factor, unless it sets its own")
if(DEFINED ENV{BRASSLO_TIMEOUT_FACTOR} AND NOT DEFINED CACHE{BRASSLO_TIMEOUT_FACTOR})
    set(brasslo_factor "$ENV{BRASSLO_TIMEOUT_FACTOR}")
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    set(brasslo_factor 10)
elseif(BRASSLO_SANITIZE OR BRASSLO_THREAD_SANITIZE)
    set(brasslo_factor 3)
else()
    set(brasslo_factor 1)
endif()
set(BRASSLO_TIMEOUT_FACTOR "${brasslo_factor}" CACHE STRING
    "What every test's time limit is multiplied by (emulation and sanitizers are slower)")
if(NOT BRASSLO_TIMEOUT_FACTOR MATCHES "^[0-9]+$" OR BRASSLO_TIMEOUT_FACTOR LESS 1)
    message(FATAL_ERROR "BRASSLO_TIMEOUT_FACTOR must be a whole number from 1 up, not '${BRASSLO_TIMEOUT_FACTOR}'")
endif()

# gtest_discover_tests with the scaled default limit on every test it finds;
# its other arguments pass through (a PROPERTIES list among them, to which the
# limit is added unless it sets its own). The test programs have the factor
# built in (tests/CMakeLists.txt), for the limits they set inside.
function(brasslo_discover_tests target)
    math(EXPR limit "${BRASSLO_TEST_TIMEOUT} * ${BRASSLO_TIMEOUT_FACTOR}")
    set(args ${ARGN})
    list(FIND args PROPERTIES at)
    if(at EQUAL -1)
        list(APPEND args PROPERTIES TIMEOUT ${limit})
    else()
        math(EXPR at "${at} + 1")
        list(INSERT args ${at} TIMEOUT ${limit})
    endif()
    gtest_discover_tests(${target} ${args})
endfunction()

# Scales the limit of every test the calling directory added with add_test
# (its own, or the default) and hands each the factor. Every directory that
# adds tests calls it once at its end; brasslo_check_test_limits, at the end
# of the top directory, fails the configure if one did not.
function(brasslo_scale_test_limits)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT limit)
        if(NOT limit)
            set(limit ${BRASSLO_TEST_TIMEOUT})
        endif()
        math(EXPR limit "${limit} * ${BRASSLO_TIMEOUT_FACTOR}")
        set_property(TEST ${test} PROPERTY TIMEOUT ${limit})
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                     "BRASSLO_TIMEOUT_FACTOR=set:${BRASSLO_TIMEOUT_FACTOR}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY brasslo_scaled_directories "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

function(brasslo_check_test_limits dir)
    get_property(tests DIRECTORY "${dir}" PROPERTY TESTS)
    get_property(scaled GLOBAL PROPERTY brasslo_scaled_directories)
    get_property(source DIRECTORY "${dir}" PROPERTY SOURCE_DIR)
    if(tests AND NOT source IN_LIST scaled)
        message(FATAL_ERROR "${source} adds tests but does not end with brasslo_scale_test_limits()")
    endif()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        brasslo_check_test_limits("${subdir}")
    endforeach()
endfunction()
