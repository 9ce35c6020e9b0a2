# Fails when game code draws random numbers past the engine's one source
# (Utils::srand48 / Utils::lrand48, and the stream aside it keeps for draws
# that must not shift the game's, Utils::srand48Aside / lrand48Aside): such a
# draw ignores the run seed, so a seeded run would no longer repeat.
#     cmake -DGAME_DIR=<game/> -P draws_through_one_source.cmake
file(GLOB_RECURSE sources "${GAME_DIR}/*.cpp" "${GAME_DIR}/*.h")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # Strip our own calls and definitions, then look for what is left.
        string(REGEX REPLACE "Utils::[sld]rand48" "" rest "${line}")
        string(REGEX REPLACE "^[ \t]*static (void|long) [sl]rand48\\(" "" rest "${rest}")
        if(rest MATCHES "(^|[^A-Za-z0-9_])([sldejmn]rand48|s?rand|random)[ \t]*\\("
           OR rest MATCHES "(mt19937|random_device|default_random_engine|minstd_rand)")
            string(APPEND found "\n  ${source}:${number}: ${line}")
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "random draws that bypass Utils::srand48/Utils::lrand48:${found}")
endif()
