# The native builds link with mold when it is installed: the test programs and zole-cli carry the
# sanitizers' and the debug information's weight, and GNU ld spent seconds on each of them. The
# Windows cross build keeps its own linker (mold writes no Windows programs).
option(ZOLE_MOLD "Link with mold when it is installed" ON)
if(ZOLE_MOLD AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  find_program(ZOLE_MOLD_PROGRAM mold)
  if(ZOLE_MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
