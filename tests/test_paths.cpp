/*
 * Both folders are fixed at compile time by the ZOLE_SOURCE_DIR and ZOLE_FIXTURE_DIR macros.
 */
#include "tests/test_paths.h"

namespace zole::test {

std::filesystem::path SourceDir() { return ZOLE_SOURCE_DIR; }
std::filesystem::path FixtureDir() { return ZOLE_FIXTURE_DIR; }

}  // namespace zole::test
