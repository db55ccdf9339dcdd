/*
 * Checks the DXF text that ResultDrawing builds, one group code and one value per line, with every
 * line ended by CR LF. The tests cover the fixed framing of empty drawings and each entity form
 * with and without its optional fields. They also check that values holding line breaks are
 * refused and that an exported line-type table is copied using only R12 group codes. Number
 * formatting is covered, and so is saving in code page 932, which counts replaced characters and
 * must leave the old file in place when a save is refused or fails.
 */
#include "dxf/writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dxf/reader.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

const std::filesystem::path kFixtures = test::FixtureDir() / "dxf-real";

// Reads in binary so CR LF pairs and code-page bytes come back unchanged for byte-exact
// comparison.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixed opening of a drawing with the HIDDEN2 line type, line by line.
const char* const kHiddenOpening =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
    "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n"
    "  2\r\nLTYPE\r\n  0\r\nLTYPE\r\n  2\r\nHIDDEN2\r\n 70\r\n     0\r\n"
    "  3\r\nHidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _\r\n"
    " 72\r\n    65\r\n 73\r\n     2\r\n 40\r\n4.7625\r\n 49\r\n3.175\r\n 49\r\n-1.5875\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
// What End appends. An ended empty drawing is therefore its opening followed directly by these
// pairs.
const char* const kClosing = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Both forms share the same HEADER section. Only WithHiddenLtype adds a TABLES section holding the
// single HIDDEN2 line type.
TEST(ResultDrawing, EmptyDrawingFraming) {
  ResultDrawing hidden = ResultDrawing::WithHiddenLtype();
  hidden.End();
  EXPECT_EQ(hidden.Joined(), std::string(kHiddenOpening) + kClosing);

  ResultDrawing bare = ResultDrawing::WithoutTables();
  bare.End();
  EXPECT_EQ(bare.Joined(),
            "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
            "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n  0\r\nENDSEC\r\n"
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

// Each case writes one entity into a default-constructed ResultDrawing, which the expected texts
// show emits no header, so Joined() is that entity alone.
TEST(ResultDrawing, EntityForms) {
  struct Case {
    const char* name;
    std::function<void(ResultDrawing&)> write;
    const char* text;
  };
  // General numbers keep at most 15 significant digits: 1.0/3 is written 0.333333333333333 and
  // 1e-6 as 1E-6. Without withZ the 30 and 31 values are written as 0.0.
  const std::vector<Case> cases = {
      {"line", [](ResultDrawing& d) { d.Line({.layer = "0", .st = {1.5L, -2}, .ed = {1e-6L, 1.0L / 3}}); },
       "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.5\r\n 20\r\n-2\r\n 30\r\n0.0\r\n 11\r\n1E-6\r\n"
       " 21\r\n0.333333333333333\r\n 31\r\n0.0\r\n"},
      {"hidden coloured line with z and fixed decimals",
       [](ResultDrawing& d) {
         // hidden adds a group 6 HIDDEN2 pair, color adds group 62, and withZ writes the given Z
         // values. Fixed(4) gives exactly four decimals, so 6.25 becomes 6.2500.
         d.Line({.layer = "影", .st = {1, 2, 3}, .ed = {4, 5, 6.25L}, .hidden = true, .color = 1,
                 .withZ = true, .numbers = Fixed(4)});
       },
       "  0\r\nLINE\r\n  8\r\n影\r\n  6\r\nHIDDEN2\r\n 62\r\n1\r\n 10\r\n1.0000\r\n 20\r\n2.0000\r\n"
       " 30\r\n3.0000\r\n 11\r\n4.0000\r\n 21\r\n5.0000\r\n 31\r\n6.2500\r\n"},
      {"closed polyline with a bulge and an elevation",
       [](ResultDrawing& d) {
         // The POLYLINE header carries 66=1, the elevation as its 30, and 70=1 for closed. Each
         // VERTEX gets a 42 pair only when its bulge has a value (here only the second one), and
         // SEQEND ends the list.
         d.Polyline({.layer = "P",
                     .vertices = {{0, 0, std::nullopt}, {10, 0, 1.0}, {10, 10, std::nullopt}},
                     .closed = true,
                     .elevation = 1500});
       },
       "  0\r\nPOLYLINE\r\n  8\r\nP\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n1500\r\n"
       " 70\r\n     1\r\n"
       "  0\r\nVERTEX\r\n  8\r\nP\r\n 10\r\n0\r\n 20\r\n0\r\n"
       "  0\r\nVERTEX\r\n  8\r\nP\r\n 10\r\n10\r\n 20\r\n0\r\n 42\r\n1\r\n"
       "  0\r\nVERTEX\r\n  8\r\nP\r\n 10\r\n10\r\n 20\r\n10\r\n  0\r\nSEQEND\r\n"},
      {"open hidden polyline",
       [](ResultDrawing& d) { d.Polyline({.layer = "P", .vertices = {{1, 2, {}}}, .hidden = true}); },
       "  0\r\nPOLYLINE\r\n  8\r\nP\r\n  6\r\nHIDDEN2\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"
       " 30\r\n0.0\r\n 70\r\n     0\r\n  0\r\nVERTEX\r\n  8\r\nP\r\n 10\r\n1\r\n 20\r\n2\r\n"
       "  0\r\nSEQEND\r\n"},
      {"text without alignment",
       [](ResultDrawing& d) { d.Text({.layer = "T", .text = "09:30", .x = 1, .y = 2, .height = "2.5"}); },
       "  0\r\nTEXT\r\n  8\r\nT\r\n 10\r\n1\r\n 20\r\n2\r\n 30\r\n0.0\r\n 40\r\n2.5\r\n  1\r\n09:30\r\n"
       " 41\r\n0.8\r\n 50\r\n0\r\n 72\r\n0\r\n 73\r\n0\r\n"},
      {"right-aligned text",
       [](ResultDrawing& d) {
         // Only when horizontal and vertical alignments are given do the 11/21/31 alignment-point
         // pairs follow. In the unaligned case they are absent and the width factor defaults to
         // 0.8.
         d.Text({.layer = "T", .text = "天空率", .x = 1, .y = 2, .height = "3", .widthFactor = "1.0",
                 .rotation = 90, .horizontal = 2, .vertical = 2, .alignX = 7, .alignY = 8, .color = 3});
       },
       "  0\r\nTEXT\r\n  8\r\nT\r\n 62\r\n3\r\n 10\r\n1\r\n 20\r\n2\r\n 30\r\n0.0\r\n 40\r\n3\r\n"
       "  1\r\n天空率\r\n 41\r\n1.0\r\n 50\r\n90\r\n 72\r\n2\r\n 73\r\n2\r\n"
       " 11\r\n7\r\n 21\r\n8\r\n 31\r\n0.0\r\n"},
      {"label at the plane's height",
       [](ResultDrawing& d) { d.Label({.layer = "L", .text = "10:00", .x = 1, .y = 2, .z = 4000, .height = "300.0"}); },
       "  0\r\nTEXT\r\n  8\r\nL\r\n 10\r\n1\r\n 20\r\n2\r\n 30\r\n4000\r\n 40\r\n300.0\r\n  1\r\n10:00\r\n"
       " 41\r\n0.8\r\n"},
      {"coloured label without a height",
       [](ResultDrawing& d) { d.Label({.layer = "L", .text = "2.0Hr", .x = 1, .y = 2, .height = "3", .color = 5}); },
       "  0\r\nTEXT\r\n  8\r\nL\r\n 62\r\n5\r\n 10\r\n1\r\n 20\r\n2\r\n 40\r\n3\r\n  1\r\n2.0Hr\r\n"
       " 41\r\n0.8\r\n"},
      {"dashed circle",
       [](ResultDrawing& d) { d.Circle({.layer = "C", .x = 0, .y = 0, .radius = 50, .hidden = true}); },
       "  0\r\nCIRCLE\r\n  8\r\nC\r\n  6\r\nHIDDEN2\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0.0\r\n 40\r\n50\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultDrawing d;
    c.write(d);
    EXPECT_EQ(d.Joined(), c.text);
    // A well-formed entity leaves refused() empty.
    EXPECT_FALSE(d.refused());
  }
}

// A line break inside a value would split it into extra code/value pairs. For example, "a\r\n
// 0\r\nLINE" would read back as a second LINE entity.
TEST(ResultDrawing, LineBreaksInValuesAreRefused) {
  for (const char* bad : {"a\nb", "a\r\n  0\r\nLINE", "\r"}) {
    SCOPED_TRACE(bad);
    ResultDrawing d = ResultDrawing::WithHiddenLtype();
    d.Text({.layer = "0", .text = bad, .height = "1"});
    // Writing continues after the refusal. refused() still holds the offending text, not anything
    // written later.
    d.Line({.layer = "0"});
    d.End();
    ASSERT_TRUE(d.refused());
    EXPECT_EQ(*d.refused(), bad);
  }
  // Layer names and raw Item strings are checked too. An item with a bare \n is refused even
  // though it also holds a CR LF.
  ResultDrawing layer;
  layer.Circle({.layer = "A\nB"});
  EXPECT_TRUE(layer.refused());
  ResultDrawing item;
  item.Item(" 62\r\n1\n");
  EXPECT_TRUE(item.refused());
}

// The copied table starts at the "2 LTYPE" pair with no "0 TABLE" before it, and it ends at
// ENDTAB.
TEST(CopyLtypeTable, CopiesTheExportedTableInR12Form) {
  const auto exportLines = ReadExportLines(kFixtures / "fess-testdata__autocad_2000.dxf");
  ASSERT_TRUE(exportLines);
  ResultDrawing d;
  CopyLtypeTable(*exportLines, d);
  const std::string text = d.Joined();
  EXPECT_EQ(text.rfind("  2\r\nLTYPE\r\n", 0), 0u) << text.substr(0, 40);
  EXPECT_TRUE(text.ends_with("  0\r\nENDTAB\r\n"));
  // Every pair kept is one R12 knows; the three entries of the export are there.
  std::istringstream lines(text);
  std::string code;
  std::string value;
  int entries = 0;
  // Reads the text back two lines at a time as a code and its value. pop_back drops the CR that
  // getline leaves, since it splits on \n only.
  while (std::getline(lines, code) && std::getline(lines, value)) {
    code.pop_back();
    value.pop_back();
    // Group codes are right-aligned with leading spaces, so trimming gives the bare code to
    // compare.
    const std::string trimmed = code.substr(code.find_first_not_of(' '));
    EXPECT_TRUE(trimmed == "0" || trimmed == "2" || trimmed == "3" || trimmed == "40" ||
                trimmed == "49" || trimmed == "70" || trimmed == "72" || trimmed == "73")
        << code;
    if (trimmed == "0" && value == "LTYPE") ++entries;
  }
  EXPECT_EQ(entries, 3);
}

// An empty list, lines without any TABLE, and an LTYPE table cut off before ENDTAB all give the
// same empty table with count 70 = 0.
TEST(CopyLtypeTable, AnExportWithoutACompleteTableGivesAnEmptyOne) {
  const std::string empty = "  2\r\nLTYPE\r\n 70\r\n     0\r\n  0\r\nENDTAB\r\n";
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{},
        std::vector<std::string>{"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC"},
        std::vector<std::string>{"  0", "TABLE", "  2", "LTYPE", "  0", "LTYPE", "  2", "X"}}) {
    ResultDrawing d;
    CopyLtypeTable(lines, d);
    EXPECT_EQ(d.Joined(), empty);
  }
}

// kGeneral drops trailing zeros (1234.5) and keeps 15 significant digits. Fixed(n) rounds to
// exactly n decimals: 2/3 gives 0.6667 and -1.5 gives -1.500, while Fixed(0) writes no decimal
// point.
TEST(FormatNumber, GeneralAndFixed) {
  EXPECT_EQ(FormatNumber(1234.5, kGeneral), "1234.5");
  EXPECT_EQ(FormatNumber(2.0 / 3, kGeneral), "0.666666666666667");
  EXPECT_EQ(FormatNumber(2.0 / 3, Fixed(4)), "0.6667");
  EXPECT_EQ(FormatNumber(-1.5, Fixed(3)), "-1.500");
  EXPECT_EQ(FormatNumber(12, Fixed(0)), "12");
}

// Gives each test its own directory, named after the test, so the tests in this fixture share no
// files. It is cleared before the test and removed after it.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zole-writer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SaveTest, WritesCodePage932WithCrLfAndReplacesWhatItLacks) {
  const std::filesystem::path file = dir_ / "Zole.dxf";
  // The file is filled with 100000 'x' bytes beforehand. Finding no 'x' after the save shows the
  // old content was fully replaced, not overwritten at the front with a tail left over.
  std::ofstream(file, std::ios::binary) << std::string(100000, 'x');  // an older, longer file
  ResultDrawing d = ResultDrawing::WithoutTables();
  d.Text({.layer = "日影", .text = "café ①", .height = "1"});
  d.End();
  const SaveOutcome saved = SaveResultDrawing(d, file);
  ASSERT_TRUE(saved.ok()) << saved.message;
  // é has no code-page-932 form and is written as '?', giving one replacement. ① is written in the
  // code page and is not counted.
  EXPECT_EQ(saved.replaced, 1u);
  const std::string bytes = ReadBytes(file);
  // rfind at position 0 is a prefix test, so the file must begin directly with the first pair.
  EXPECT_EQ(bytes.rfind("  0\r\nSECTION\r\n", 0), 0u);  // no byte-order mark
  EXPECT_NE(bytes.find("  8\r\n\x93\xfa\x89\x65\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("  1\r\ncaf? \x87\x40\r\n"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\r\n  0\r\nEOF\r\n"));
  EXPECT_EQ(bytes.find('x'), std::string::npos);
  // Nothing but the file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

  // The file reads back as what was written.
  const DxfReadResult back = ReadDxfFile(file);
  // ReadDxfFile decodes the code page, so the layer and ① come back as UTF-8 while é stays '?'.
  ASSERT_EQ(back.status, DxfReadStatus::Ok);
  ASSERT_EQ(back.drawing.DxfTexts.size(), 1u);
  EXPECT_EQ(back.drawing.DxfTexts[0].str, "caf? ①");
  EXPECT_EQ(back.drawing.DxfTexts[0].layer, "日影");
}

// A refused save names the offending value and leaves "old" untouched. A save into the missing
// directory "no" fails and names the file. SaveLines refuses a bare \r inside a line and otherwise
// joins its lines with CR LF.
TEST_F(SaveTest, RefusedAndFailedSavesLeaveTheOldFile) {
  const std::filesystem::path file = dir_ / "Zole.dxf";
  std::ofstream(file, std::ios::binary) << "old";
  ResultDrawing d = ResultDrawing::WithoutTables();
  d.Text({.layer = "0", .text = "two\nlines", .height = "1"});
  d.End();
  const SaveOutcome refused = SaveResultDrawing(d, file);
  EXPECT_EQ(refused.status, SaveOutcome::Status::Refused);
  EXPECT_NE(refused.message.find("two\nlines"), std::string::npos);
  EXPECT_EQ(ReadBytes(file), "old");

  const SaveOutcome failed = SaveResultDrawing(ResultDrawing::WithoutTables(), dir_ / "no" / "x.dxf");
  EXPECT_EQ(failed.status, SaveOutcome::Status::Failed);
  EXPECT_NE(failed.message.find("x.dxf"), std::string::npos);

  EXPECT_EQ(SaveLines({"  0", "a\rb"}, file).status, SaveOutcome::Status::Refused);
  ASSERT_TRUE(SaveLines({"  0", "EOF"}, file).ok());
  EXPECT_EQ(ReadBytes(file), "  0\r\nEOF\r\n");
}

}  // namespace
}  // namespace zole
