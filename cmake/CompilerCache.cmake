# Compiles through ccache when it is installed, so that a second build of the same sources, in
# this clone or in another one on the same machine (CI's clean clones), only looks its objects up.
# - base_dir: paths under the source tree are hashed relative to it, and hash_dir off leaves the
#   build folder's own path out, or no two clones would ever share an object;
# - sloppiness: the precompiled headers (cmake/Precompiled.cmake) are looked up by their
#   content, not by the time they were written.
option(ZOLE_CCACHE "Compile through ccache when it is installed" ON)
if(ZOLE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZOLE_CCACHE_PROGRAM ccache)
  if(ZOLE_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${ZOLE_CCACHE_PROGRAM})
  endif()
endif()
