# Compiles through ccache when it is installed, so that a second build of the same sources, in
# this clone or in another one on the same machine (CI's clean clones), only looks its objects up.
# Paths under the source tree are hashed relative to it (base_dir) and the build folder's own
# path is left out of the hash (hash_dir), or no two clones would ever share an object.
option(ZOLE_CCACHE "Compile through ccache when it is installed" ON)
if(ZOLE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZOLE_CCACHE_PROGRAM ccache)
  if(ZOLE_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        ${ZOLE_CCACHE_PROGRAM})
  endif()
endif()
