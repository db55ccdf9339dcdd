#include "dxf/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace zole {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zole-atomic-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, TheFileHoldsExactlyTheBytesAndNothingIsLeftBeside) {
  struct Case {
    const char* name;
    std::optional<std::string> old;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"new file", std::nullopt, "  0\r\nEOF\r\n"},
      {"a longer file replaced by a shorter one", std::string(5000, 'x'), "short"},
      {"emptied", "old", ""},
      {"bytes as they are: NUL, lone LF, code page 932", std::nullopt,
       std::string("a\0b\r\n\n\x93\xfa\x89\x65", 10)},
  };
  const auto file = dir_ / "Zole.dxf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    if (c.old) WriteBytes(file, *c.old);
    const auto failure = WriteFileAtomically(file, c.bytes);
    ASSERT_FALSE(failure) << failure->Message();
    EXPECT_EQ(ReadBytes(file), c.bytes);
    EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"Zole.dxf"});
  }
}

#ifdef __linux__
// Lowers the file size limit so that writes past it fail with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};
#endif

TEST_F(AtomicFileTest, AFailureNamesTheFileSaysWhyAndLeavesTheOldFile) {
  struct Case {
    const char* name;
    std::function<std::optional<FileWriteFailure>()> write;
    std::filesystem::path target;
    int error;  // the errno the reason must name
    std::set<std::string> left;
  };
  const auto missing = dir_ / "no" / "x.dxf";
  const auto folder = dir_ / "Zole.dxf";  // a folder where the file should go
  const auto old = dir_ / "old.dxf";
  std::vector<Case> cases = {
      {"missing folder", [&] { return WriteFileAtomically(missing, "x"); }, missing, ENOENT, {}},
      {"a folder in the way of the rename",
       [&] {
         std::filesystem::create_directories(folder / "inside");
         return WriteFileAtomically(folder, "x");
       },
       folder, EISDIR, {"Zole.dxf"}},
  };
#ifdef __linux__
  cases.push_back({"a write that fails part way",
                   [&] {
                     WriteBytes(old, "old");
                     const FileSizeLimit limit(16);
                     return WriteFileAtomically(old, std::string(100000, 'x'));
                   },
                   old, EFBIG, {"Zole.dxf", "old.dxf"}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto failure = c.write();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, c.target);
    EXPECT_EQ(failure->reason, std::generic_category().message(c.error));
    EXPECT_EQ(failure->Message(), "cannot write " + c.target.string() + ": " + failure->reason);
    EXPECT_EQ(NamesIn(dir_), c.left);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
#ifdef __linux__
  EXPECT_EQ(ReadBytes(old), "old");
#endif
}

#ifdef __linux__
// Replacing a file must not widen or narrow who may read it, nor turn a link into a copy.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  struct Case {
    const char* name;
    std::filesystem::path written;  // the name given
    std::filesystem::path target;   // the file that must hold the bytes
  };
  const auto file = dir_ / "result.dxf";
  const std::vector<Case> cases = {
      {"the file itself", file, file},
      {"a relative link", dir_ / "link.dxf", file},
      {"a link to a link", dir_ / "link2.dxf", file},
  };
  std::filesystem::create_symlink("result.dxf", dir_ / "link.dxf");
  std::filesystem::create_symlink(dir_ / "link.dxf", dir_ / "link2.dxf");
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, "old");
    std::filesystem::permissions(file, mode);
    const std::string bytes = std::string("new by ") + c.name;
    const auto failure = WriteFileAtomically(c.written, bytes);
    ASSERT_FALSE(failure) << failure->Message();
    EXPECT_EQ(ReadBytes(c.target), bytes);
    EXPECT_EQ(std::filesystem::status(c.target).permissions(), mode);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.dxf"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link2.dxf"));
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"link.dxf", "link2.dxf", "result.dxf"}));
  }
}
#endif

// A command's drawing and picture go together: when one cannot be written, neither is.
TEST_F(AtomicFileTest, SeveralFilesAreAllWrittenOrNone) {
  const auto drawing = dir_ / "good.dxf";
  const auto picture = dir_ / "missing" / "x.svg";
  WriteBytes(dir_ / "old.svg", "old picture");
  const auto failure = WriteFilesAtomically({{drawing, "drawing"}, {dir_ / "old.svg", "new"}, {picture, "svg"}});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, picture);
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"old.svg"});
  EXPECT_EQ(ReadBytes(dir_ / "old.svg"), "old picture");

  ASSERT_FALSE(WriteFilesAtomically({{drawing, "drawing"}, {dir_ / "old.svg", "new"}}));
  EXPECT_EQ(ReadBytes(drawing), "drawing");
  EXPECT_EQ(ReadBytes(dir_ / "old.svg"), "new");
  EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"good.dxf", "old.svg"}));
}

}  // namespace
}  // namespace zole
