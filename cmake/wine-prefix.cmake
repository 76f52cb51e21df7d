# The Wine prefix of the Windows build. The windows presets name it
# (WINEPREFIX, with WINEDLLOVERRIDES and WINEDEBUG) for configuring, building
# and testing; the values seen here are written into the build tree, for
# CTest (wine-env.cmake, read before the first test is listed, which also
# makes the prefix where it is missing) and for the scripts (wine-env.sh).
set(CORVANE_WINEPREFIX "$ENV{WINEPREFIX}")
if(CORVANE_WINEPREFIX STREQUAL "")
  set(CORVANE_WINEPREFIX "${PROJECT_SOURCE_DIR}/build/wine")
endif()
set(CORVANE_WINEDLLOVERRIDES "$ENV{WINEDLLOVERRIDES}")
set(CORVANE_WINEDEBUG "$ENV{WINEDEBUG}")
message(STATUS "Wine prefix for the tests: ${CORVANE_WINEPREFIX}")

set(_wine_env_cmake "${CMAKE_BINARY_DIR}/wine-env.cmake")
file(CONFIGURE OUTPUT "${_wine_env_cmake}" @ONLY CONTENT [=[
# Written by the configure step: the Wine environment of this build.
# What the caller set, a test preset for one, is kept.
set(_value_WINEPREFIX [==[@CORVANE_WINEPREFIX@]==])
set(_value_WINEDLLOVERRIDES [==[@CORVANE_WINEDLLOVERRIDES@]==])
set(_value_WINEDEBUG [==[@CORVANE_WINEDEBUG@]==])
foreach(_name WINEPREFIX WINEDLLOVERRIDES WINEDEBUG)
  if("$ENV{${_name}}" STREQUAL "" AND NOT _value_${_name} STREQUAL "")
    set(ENV{${_name}} "${_value_${_name}}")
  endif()
endforeach()
include([==[@PROJECT_SOURCE_DIR@/cmake/make-wine-prefix.cmake]==])
]=])
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/wine-env.sh" @ONLY CONTENT [=[
# Written by the configure step: the Wine environment of this build.
export WINEPREFIX='@CORVANE_WINEPREFIX@'
export WINEDLLOVERRIDES='@CORVANE_WINEDLLOVERRIDES@'
export WINEDEBUG='@CORVANE_WINEDEBUG@'
]=])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_wine_env_cmake}")
