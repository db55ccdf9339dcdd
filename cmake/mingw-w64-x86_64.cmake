# Cross build for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64).
# The POSIX thread model is used so that std::thread and std::mutex are available; GCC keeps
# long double at 80 bits there as on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZOLE_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${ZOLE_MINGW_PREFIX}-g++-posix ${ZOLE_MINGW_PREFIX}-g++ REQUIRED)
# GoogleTest's own project enables C as well.
find_program(CMAKE_C_COMPILER NAMES ${ZOLE_MINGW_PREFIX}-gcc-posix ${ZOLE_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ZOLE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZOLE_MINGW_PREFIX})
# The window's Qt, cross-built by scripts/windows-qt into a folder outside the repository; the
# Linux Qt's moc, rcc and uic (QT_HOST_PATH) serve it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZOLE_QT_MINGW)
if(ZOLE_QT_MINGW)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZOLE_QT_MINGW})
  set(Qt6_DIR ${ZOLE_QT_MINGW}/lib/cmake/Qt6 CACHE PATH "The Windows Qt's CMake files")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run without the compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and the demo comparison run the programs under wine (Debian's wine package).
find_program(ZOLE_WINE NAMES wine)
if(ZOLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
