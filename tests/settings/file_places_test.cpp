/*
 * Tests ChooseFilePlaces, which picks the data folder from the program path and the user folder,
 * using a writability check passed in as a function. It also tests FolderIsWritable, the real
 * check.
 */
#include "settings/file_places.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/settings/scratch_dir.h"

namespace zole {
namespace {

using test::ScratchDir;

TEST(FilePlaces, FallBackToTheUserFolderWhenTheProgramFolderIsReadOnly) {
  ScratchDir dir;
  const auto program = dir.path() / "bin" / "Zole";
  const auto user = dir.path() / "home" / ".config" / "Zole";
  struct Case {
    bool programFolderWritable;
    std::filesystem::path expected;
  };
  // When the program folder is writable, the data folder is bin, the program's parent; otherwise
  // it is the user folder. Either way the city list's last candidate stays in bin.
  for (const Case& c : {Case{true, dir.path() / "bin"}, Case{false, user}}) {
    SCOPED_TRACE(c.programFolderWritable);
    const FilePlaces places =
        ChooseFilePlaces(program, user, [&](const auto&) { return c.programFolderWritable; });
    EXPECT_EQ(places.dataDir, c.expected);
    EXPECT_EQ(places.BesideProgram(), c.programFolderWritable);
    EXPECT_EQ(places.Ini(), c.expected / "Zole.ini");
    EXPECT_EQ(places.Exchange(), c.expected / "Zole.dxf");
    EXPECT_EQ(places.HistoryNow(), c.expected / "dxfnow.dxf");
    EXPECT_EQ(places.HistoryPrevious(), c.expected / "dxfpre.dxf");
    EXPECT_EQ(places.CityListCandidates().back(), dir.path() / "bin" / "zole_ido.txt");
  }
  EXPECT_TRUE(std::filesystem::is_directory(user));  // created for the files to come
}

TEST(FilePlaces, WritableProbe) {
  ScratchDir dir;
  EXPECT_TRUE(FolderIsWritable(dir.path()));
  EXPECT_FALSE(FolderIsWritable(dir.path() / "missing"));
  // The probe must leave no file behind in the folder it tested.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
}  // namespace zole
