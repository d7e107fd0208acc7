# Helpers shared by every folder: one library per source folder, one test executable
# per tst_*.cpp file. Sources are globbed so that adding a file needs no CMake edit.

set(AMBAR_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/src)
set(AMBAR_FIXTURES ${CMAKE_SOURCE_DIR}/../shared/fixtures)

# ambar_library(<name> [LINKS <targets>...]) builds src/<name> as ambar_<name>, its
# sub-folders included: they group a library's files without splitting the link.
function(ambar_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(ambar_${name} STATIC ${sources})
  target_include_directories(ambar_${name} PUBLIC ${AMBAR_SOURCE_ROOT})
  target_link_libraries(ambar_${name} PUBLIC ${ARG_LINKS})
  target_compile_options(ambar_${name} PRIVATE -Wall -Wextra)
  if(AMBAR_WERROR)
    target_compile_options(ambar_${name} PRIVATE -Werror)
  endif()
  target_compile_definitions(ambar_${name} PUBLIC QT_NO_KEYWORDS)
endfunction()

# ambar_tests(<folder> LINKS <targets>...) adds one ctest per tst_*.cpp in the folder.
function(ambar_tests folder)
  cmake_parse_arguments(ARG "" "" "LINKS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/support_*.h)
  foreach(test ${tests})
    get_filename_component(base ${test} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${test} ${support})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} ambar_testsupport Qt6::Test)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PRIVATE
      AMBAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
      AMBAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    # A test file that skips in initTestCase ran none of its tests: ctest says so.
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;AMBAR_DEVHOST=1;${ARG_ENV}"
      SKIP_REGULAR_EXPRESSION "SKIP +: [A-Za-z0-9_]+::initTestCase\\(\\)"
      TIMEOUT 600)
  endforeach()
endfunction()
