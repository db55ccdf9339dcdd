# nlohmann/json (header-only) for the rules file of the slant-plane library. A cross build cannot
# put the build machine's /usr/include on its include path (the C library headers there would
# shadow the target's), so it copies the json headers alone into the build tree.
if(CMAKE_CROSSCOMPILING)
  find_path(ZOLE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${ZOLE_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/cross-headers)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/cross-headers)
else()
  find_package(nlohmann_json 3 REQUIRED)
endif()
