/*
 * Tests WriteFileAtomically, WriteFilesAtomically and CheckWritable inside a fresh temporary
 * folder made for each test and removed after it. A target must end up holding exactly the given
 * bytes, with no other name left in the folder. A failure must name the file, give the errno's
 * text and leave the old file. On Linux, devices, FIFOs and folders are refused, and a replaced
 * file keeps its mode and its links. A stop asked for at any callback, or one failing file among
 * several, must leave every old file as it was.
 */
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
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace zole {
namespace {

// Reads in binary mode, so CR LF, NUL and high bytes come back exactly as stored.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates, so an old longer content never shows through a shorter one.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Lists the folder's file names. A temporary file left beside the target would show up here and
// break the set comparisons.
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
    // The folder is named after the test, so tests never share one. It is removed first in case an
    // earlier run stopped before TearDown.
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
  // The NUL case builds its string with an explicit length of 10, because building from a plain
  // char pointer would stop at the NUL.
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
    // Removing the file first lets each case start from its own old content, or from no file at
    // all.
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
  // Saves the old limit and handler, then lowers only the soft limit. SIGXFSZ is ignored because
  // its default action would end the process before the write could report EFBIG.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Restores the limit and the handler, so later writes and tests run as before.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  // Not copyable, so the old limit is restored exactly once.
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
    // Each case is a function, so the Linux case can set up its own old file and size limit inside
    // the call.
    std::function<std::optional<FileWriteFailure>()> write;
    std::filesystem::path target;
    int error;  // the errno the reason must name
    // The names the folder must hold afterwards. A missing folder leaves nothing; a failed replace
    // leaves only the old file.
    std::set<std::string> left;
  };
  const auto missing = dir_ / "no" / "x.dxf";
  const auto old = dir_ / "old.dxf";
  std::vector<Case> cases = {
      {"missing folder", [&] { return WriteFileAtomically(missing, "x"); }, missing, ENOENT, {}},
  };
#ifdef __linux__
  cases.push_back({"a write that fails part way",
                   [&] {
                     // Written before the limit is lowered: 3 bytes are under 16, but writing it
                     // under the limit would needlessly risk the setup.
                     WriteBytes(old, "old");
                     // The limit lives only inside this function, so it is lifted before the
                     // checks and the folder listing run.
                     const FileSizeLimit limit(16);
                     return WriteFileAtomically(old, std::string(100000, 'x'));
                   },
                   old, EFBIG, {"old.dxf"}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto failure = c.write();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, c.target);
    // The reason is compared with the standard text for the errno, as generic_category gives it.
    EXPECT_EQ(failure->reason, std::generic_category().message(c.error));
    EXPECT_EQ(failure->Message(), "cannot write " + c.target.string() + ": " + failure->reason);
    EXPECT_EQ(NamesIn(dir_), c.left);
  }
#ifdef __linux__
  // The partly failed write has left the old content intact.
  EXPECT_EQ(ReadBytes(old), "old");
#endif
}

#ifdef __linux__
// Renaming over a device, a FIFO or a folder would put a plain file in its place (as root,
// over /dev/null): such a target is refused before anything is made, and stays what it was.
TEST_F(AtomicFileTest, OnlyARegularFileOrANewNameIsWritten) {
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::string reason;  // empty: written
  };
  const auto fifo = dir_ / "pipe.dxf";
  // The FIFO is made with mkfifo, so it really exists and a rename over it would be visible.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The folder has content, so replacing it with a file would show.
  std::filesystem::create_directories(dir_ / "folder.dxf" / "inside");
  // The link is checked through to what it points at, so a link to a FIFO must be refused like the
  // FIFO itself.
  std::filesystem::create_symlink(fifo, dir_ / "to-pipe.dxf");
  WriteBytes(dir_ / "old.dxf", "old");
  std::vector<Case> cases = {
      {"a FIFO", fifo, "a FIFO (named pipe), not a regular file"},
      {"a folder", dir_ / "folder.dxf", "a folder, not a regular file"},
      {"a link to a FIFO", dir_ / "to-pipe.dxf", "a FIFO (named pipe), not a regular file"},
      {"a regular file", dir_ / "old.dxf", ""},
      {"a new name", dir_ / "new.dxf", ""},
  };
  // A device of its own, the device of /dev/null, where the system lets us make one (as root):
  // never the system's own, which a fault would replace.
  std::set<std::string> names{"folder.dxf", "new.dxf", "old.dxf", "pipe.dxf", "to-pipe.dxf"};
  const auto device = dir_ / "null.dxf";
  // Making a device needs privilege. When mknod fails, the two device cases and their names are
  // simply left out.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    std::filesystem::create_symlink(device, dir_ / "to-null.dxf");
    cases.push_back({"a device", device, "a device, not a regular file"});
    cases.push_back({"a link to a device", dir_ / "to-null.dxf", "a device, not a regular file"});
    names.insert({"null.dxf", "to-null.dxf"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check and the write must give the same reason, so a command can refuse before it
    // computes anything.
    const auto checked = CheckWritable(c.path);
    const auto written = WriteFileAtomically(c.path, "new");
    if (c.reason.empty()) {
      EXPECT_FALSE(checked) << checked->Message();
      EXPECT_FALSE(written) << written->Message();
      EXPECT_EQ(ReadBytes(c.path), "new");
      continue;
    }
    ASSERT_TRUE(checked);
    ASSERT_TRUE(written);
    EXPECT_EQ(checked->reason, c.reason);
    EXPECT_EQ(written->reason, c.reason);
    EXPECT_EQ(written->Message(), "cannot write " + c.path.string() + ": " + c.reason);
  }
  // Each refused target is still what it was.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.dxf" / "inside"));
  if (names.contains("null.dxf")) {
    EXPECT_TRUE(std::filesystem::is_character_file(device));
  }
  EXPECT_EQ(NamesIn(dir_), names);
}

// The check before a computation makes nothing that stays, and says why it cannot write.
TEST_F(AtomicFileTest, CheckingAnOutputLeavesNothingBehind) {
  const auto missing = dir_ / "no" / "x.dxf";
  const auto failure = CheckWritable(missing);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason, std::generic_category().message(ENOENT));
  // A new name in an existing folder passes the check. The folder must still be empty afterwards:
  // checking makes no file.
  EXPECT_FALSE(CheckWritable(dir_ / "x.dxf"));
  EXPECT_TRUE(NamesIn(dir_).empty());
}
#endif

// A stop asked for at any moment of a write (between blocks of a large file, between files,
// before the renames) leaves every old file as it was and no temporary file.
TEST_F(AtomicFileTest, AStopAtAnyMomentReplacesNothingAndLeavesNoTemporaryFile) {
  // 3 MiB plus 7 bytes, so the write spans several blocks and gives the callback moments between
  // them.
  const std::string large(3 * (std::size_t{1} << 20) + 7, 'x');  // several blocks
  WriteBytes(dir_ / "a.dxf", "old a");
  WriteBytes(dir_ / "b.svg", "old b");
  const std::vector<FileToWrite> files{{dir_ / "a.dxf", large}, {dir_ / "b.svg", "new b"}, {dir_ / "c.txt", large}};
  int asked = 0;
  // A first run with a callback that always continues counts the moments and writes every file.
  ASSERT_FALSE(WriteFilesAtomically(files, [&] {
    ++asked;
    return true;
  }));
  ASSERT_GT(asked, 4);
  // The callback returns false on the stopAt-th call, since ++calls < stopAt first fails there.
  // With stopAt 1, the very first moment stops.
  for (int stopAt = 1; stopAt <= asked; ++stopAt) {
    SCOPED_TRACE(stopAt);
    // The counting run or the previous stop may have changed the files, so the old contents are
    // restored and c.txt is removed.
    WriteBytes(dir_ / "a.dxf", "old a");
    WriteBytes(dir_ / "b.svg", "old b");
    std::filesystem::remove(dir_ / "c.txt");
    int calls = 0;
    const auto failure = WriteFilesAtomically(files, [&] { return ++calls < stopAt; });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->stopped);
    EXPECT_EQ(ReadBytes(dir_ / "a.dxf"), "old a");
    EXPECT_EQ(ReadBytes(dir_ / "b.svg"), "old b");
    // c.txt never existed before, so a stop must not leave it either.
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.dxf", "b.svg"}));
  }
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
  // The first link is relative and resolves against its own folder. The second is absolute and
  // points at the first, making a chain.
  std::filesystem::create_symlink("result.dxf", dir_ / "link.dxf");
  std::filesystem::create_symlink(dir_ / "link.dxf", dir_ / "link2.dxf");
  // The mode gives the owner read and write and the group read, so any widening or narrowing
  // changes it.
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, "old");
    // The mode is set again each case, so every case checks a replace starting from that exact
    // mode.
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
  // The picture's folder does not exist, so the third file fails after the first two could have
  // been written.
  const auto picture = dir_ / "missing" / "x.svg";
  WriteBytes(dir_ / "old.svg", "old picture");
  const auto failure = WriteFilesAtomically({{drawing, "drawing"}, {dir_ / "old.svg", "new"}, {picture, "svg"}});
  ASSERT_TRUE(failure);
  // The failure names the file that could not be written. good.dxf is never made and old.svg keeps
  // its content.
  EXPECT_EQ(failure->file, picture);
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"old.svg"});
  EXPECT_EQ(ReadBytes(dir_ / "old.svg"), "old picture");

  // Without the failing file, both files are written and old.svg is replaced.
  ASSERT_FALSE(WriteFilesAtomically({{drawing, "drawing"}, {dir_ / "old.svg", "new"}}));
  EXPECT_EQ(ReadBytes(drawing), "drawing");
  EXPECT_EQ(ReadBytes(dir_ / "old.svg"), "new");
  EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"good.dxf", "old.svg"}));
}

}  // namespace
}  // namespace zole
