#pragma once
// Where the tests and benchmarks find the repository's files and the real DXF fixtures beside
// it. The folders are compiled into one small file only (test_paths.cpp), so that a clone in
// another folder recompiles that file alone and takes every other object from the compiler
// cache.

#include <filesystem>

namespace zole::test {

std::filesystem::path SourceDir();   // the repository
std::filesystem::path FixtureDir();  // shared/fixtures: dxf-real/ and its SOURCES.md

}  // namespace zole::test
