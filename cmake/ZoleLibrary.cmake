# Real DXF files written by other programs live beside the repository, not in it.
find_path(ZOLE_FIXTURE_DIR NAMES dxf-real/SOURCES.md
  PATHS ${PROJECT_SOURCE_DIR}/../shared/fixtures /work/shared/fixtures NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)

# zole_library(name SOURCES ... DEPENDS ...): one static library per source folder.
# Includes are rooted at the repository, so code says #include "geometry/primitives.h".
function(zole_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  add_library(zole::${name} ALIAS ${name})
endfunction()

# zole_front_end(target): the window, zole-cli and the tests spend their time in the libraries;
# their own code (option parsing, widgets, test bodies full of inline GoogleTest, CLI11 and Qt
# code) is optimised at -O2, which compiles in half the time of the libraries' -O3.
function(zole_front_end target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  endif()
endfunction()

# zole_test(name SOURCES ... DEPENDS ...): one GoogleTest executable per folder.
function(zole_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} test_paths GTest::gtest GTest::gtest_main)
  target_precompile_headers(${name} PRIVATE ${ZOLE_PCH_TESTS})
  zole_front_end(${name})
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (wine) each start costs a second or so: one test per executable, not
    # one per case.
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${ZOLE_NATIVE_ONLY_TESTS})
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
