/*
 * Gives each test a fresh temporary folder, named after the running test plus a steady-clock stamp
 * so that the path holds blanks, and removes it when the test ends. It also gives whole-file byte
 * reads and writes, which the tests use to plant and check DXF files.
 */
#include "simulated_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>

namespace zole::testing {

ScratchFolder::ScratchFolder() {
  // Outside a running test there is no test info, so the name falls back to "x".
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "x";
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ =
      std::filesystem::temp_directory_path() / ("zole host " + name + " " + std::to_string(stamp));
  // Clearing first means a leftover folder with the same name cannot leave old files behind for
  // the test.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file gives an empty string, because the failed stream's iterator already equals the
  // end iterator.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // trunc replaces any old contents, so the file holds exactly `bytes`.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace zole::testing
