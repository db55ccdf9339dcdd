# CLI11 (header-only) for zole-cli. A cross build cannot put the build machine's /usr/include on
# its include path (the C library headers there would shadow the target's), so it copies the
# CLI11 headers alone into the build tree and uses them from there.
if(CMAKE_CROSSCOMPILING)
  find_path(ZOLE_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${ZOLE_CLI11_INCLUDE}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cross-headers)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/cross-headers)
else()
  find_package(CLI11 REQUIRED)
endif()
