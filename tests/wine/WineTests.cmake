# The Windows build's tests under Wine: the unit tests run as Windows
# programs; the end-to-end suite is the Linux build's runner (it needs
# fork, chosen descriptors and terminals) driving zembrovik.exe through Wine.
if(NOT ZEMBROVIK_WINE OR NOT ZEMBROVIK_SETARCH)
  message(FATAL_ERROR "The Windows tests need Wine and setarch (Debian packages wine64, util-linux).")
endif()
find_program(ZEMBROVIK_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
include(${CMAKE_CURRENT_SOURCE_DIR}/host_end_to_end.cmake)

set(wine_prefix "${CMAKE_BINARY_DIR}/wine-prefix")
set(wine_script ${CMAKE_COMMAND} -E env WINEPREFIX=${wine_prefix} WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=
  ZEMBROVIK_WINE=${ZEMBROVIK_WINE} ZEMBROVIK_SETARCH=${ZEMBROVIK_SETARCH} ZEMBROVIK_WINESERVER=${ZEMBROVIK_WINESERVER}
  sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix.sh)

# The first start in a new prefix is slow and talkative: done once, at build time.
add_custom_command(OUTPUT "${wine_prefix}/system.reg" COMMAND ${wine_script} create VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS "${wine_prefix}/system.reg")
add_dependencies(unit_tests wine_prefix)

add_test(NAME wine_server_start COMMAND ${wine_script} start)
set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine TIMEOUT ${ZEMBROVIK_TEST_TIMEOUT})
add_test(NAME wine_server_stop COMMAND ${wine_script} stop)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT ${ZEMBROVIK_TEST_TIMEOUT})

gtest_discover_tests(unit_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT ${ZEMBROVIK_DISCOVERY_TIMEOUT} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${ZEMBROVIK_TEST_TIMEOUT})

string(JOIN " " wine_command ${CMAKE_CROSSCOMPILING_EMULATOR} "${CMAKE_BINARY_DIR}/zembrovik.exe")
add_host_end_to_end_tests(wine
  "ZEMBROVIK_COMMAND=${wine_command};ZEMBROVIK_MODULE=zembrovik.exe;ZEMBROVIK_UNDER_WINE=1"
  FIXTURES_REQUIRED wine TIMEOUT ${ZEMBROVIK_TEST_TIMEOUT})
