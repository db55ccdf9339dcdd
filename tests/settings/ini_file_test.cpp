/*
 * Tests IniFile parsing, reading typed values, writing in place and saving. Parse turns text into
 * an IniFile, Read and the typed readers look values up, and the writers change entries. Text
 * gives the content back with CRLF line ends. LoadIniFile and SaveIniFile move that text to and
 * from disk, and SaveIniFile returns an empty string on success.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/settings/scratch_dir.h"

namespace zole {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

TEST(IniFile, ReadsAsTheProfileFunctionsDo) {
  const IniFile ini = IniFile::Parse(
      "; written by hand\n"
      "[common]\r\n"
      "  IDO1 = 35 \r\n"
      "makita=\"90.0\"\n"
      "kisetsu=2\n"
      "bad=x2\n"
      "[Tenku]\n"
      "Kyuseki=0\n"
      "Kaiten=-1\n"
      "NextRow=yes\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  // Section and key names match regardless of case, spaces around keys and values are dropped, and
  // the quotes around 90.0 are removed. A key is found only in its own section, so ido1 is absent
  // under Tenku.
  for (const Case& c : {Case{"Common", "ido1", "35"}, Case{"COMMON", "Makita", "90.0"},
                        Case{"Common", "missing", std::nullopt},
                        Case{"Other", "ido1", std::nullopt}, Case{"Tenku", "ido1", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.Read(c.section, c.key), c.value);
  }
  EXPECT_EQ(ini.ReadInteger("Common", "kisetsu", 0), 2);
  // x2 is not a whole number, so the default 7 comes back.
  EXPECT_EQ(ini.ReadInteger("Common", "bad", 7), 7);
  EXPECT_FALSE(ini.ReadBool("Tenku", "Kyuseki", true));
  EXPECT_TRUE(ini.ReadBool("Tenku", "Kaiten", false));  // any non-zero number
  EXPECT_TRUE(ini.ReadBool("Tenku", "NextRow", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool("Tenku", "NextRow", false));
}

TEST(IniFile, WritingKeepsWhatItDoesNotKnow) {
  IniFile ini = IniFile::Parse(
      "; comment\n"
      "[Common]\n"
      "ido1=36\n"
      "future=kept\n"
      "\n"
      "[Plugin]\n"
      "x=1\n");
  ini.WriteString("common", "IDO1", "35");      // in place, keeping the key's spelling
  ini.WriteString("Common", "makita", "90.0");  // new key at the end of its section
  ini.WriteInteger("Layer", "n", 3);            // new section at the end
  ini.WriteBool("Plugin", "flag", true);
  // The new key goes after the section's last key, before the blank line, and every line now ends
  // in CRLF.
  EXPECT_EQ(ini.Text(),
            "; comment\r\n"
            "[Common]\r\n"
            "ido1=35\r\n"
            "future=kept\r\n"
            "makita=90.0\r\n"
            "\r\n"
            "[Plugin]\r\n"
            "x=1\r\n"
            "flag=1\r\n"
            "[Layer]\r\n"
            "n=3\r\n");
}

TEST(IniFile, AValueWithALineBreakCannotAddAKey) {
  IniFile ini;
  ini.WriteString("Layer", "Jikoku", "A\r\n[Form]\nLeft=-30000");
  const IniFile reread = IniFile::Parse(ini.Text());
  EXPECT_EQ(reread.Read("Form", "Left"), std::nullopt);
  // Each CR and LF in the value becomes a space: the CRLF gives two spaces and the LF one. The
  // text therefore stays on the Jikoku line and no Form section appears.
  EXPECT_EQ(reread.Read("Layer", "Jikoku"), "A  [Form] Left=-30000");
}

// Texts whose meaning must survive being written and read again (the first found by fuzzing:
// a doubled byte-order mark made the first line a header only after a save).
TEST(IniFile, TextReadsBackAsItWasRead) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::string> north;
  };
  // One or two marks at the very start are skipped, so [Common] is read as a header. A mark at the
  // start of a later line keeps that line from being a header, so no section is found.
  const std::vector<Case> cases = {
      {"one mark", "\xEF\xBB\xBF[Common]\r\nmakita=89.0\r\n", "89.0"},
      {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Common]\r\nmakita=89.0\r\n", "89.0"},
      {"mark after a line", "x\r\n\xEF\xBB\xBF[Common]\r\nmakita=89.0\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini = IniFile::Parse(c.text);
    EXPECT_EQ(ini.Read("Common", "makita"), c.north);
    // Each case must give the same answer again after Text and a second Parse.
    EXPECT_EQ(IniFile::Parse(ini.Text()).Read("Common", "makita"), c.north);
  }
}

TEST(IniFile, SavedFileReadsBackAndReplacesTheOldOneWhole) {
  ScratchDir dir;
  const auto path = dir.path() / "Zole.ini";
  WriteFile(path, "[Common]\r\nido1=40\r\nold=1\r\n");
  IniFile ini = LoadIniFile(path);
  ini.WriteString("Common", "ido1", "35");
  ASSERT_EQ(SaveIniFile(path, ini), "");
  EXPECT_EQ(ReadFile(path), "[Common]\r\nido1=35\r\nold=1\r\n");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniFile, FileIsInTheWindowsCodePage) {
  ScratchDir dir;
  const auto path = dir.path() / "Zole.ini";
  IniFile ini;
  ini.WriteString("Layer", "Jikoku", "日影_時刻");
  ASSERT_EQ(SaveIniFile(path, ini), "");
  // The value is stored in the Windows code page rather than in the UTF-8 it was given, and
  // loading converts it back.
  EXPECT_EQ(ReadFile(path), "[Layer]\r\nJikoku=\x93\xfa\x89\x65_\x8e\x9e\x8d\x8f\r\n");
  EXPECT_EQ(LoadIniFile(path).Read("Layer", "Jikoku"), "日影_時刻");
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
  ScratchDir dir;
  const auto path = dir.path() / "Zole.ini";
  // A folder in the way of the rename stands for any failure after the temporary file.
  std::filesystem::create_directories(path / "blocker");
  // The directory at the path makes the final rename fail, and the non-empty return reports it.
  EXPECT_NE(SaveIniFile(path, IniFile::Parse("[a]\nb=c\n")), "");
  EXPECT_TRUE(std::filesystem::is_directory(path / "blocker"));
  // The scratch folder still holds only the Zole.ini directory, so no temporary file is left
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniFile, MissingFileGivesNoKeys) {
  ScratchDir dir;
  // A missing file loads as an IniFile with no keys rather than as an error.
  EXPECT_EQ(LoadIniFile(dir.path() / "none.ini").Read("Common", "ido1"), std::nullopt);
}

}  // namespace
}  // namespace zole
