#include "dxf/codepage.h"

#include <gtest/gtest.h>

#include <vector>

namespace zole {
namespace {

struct Case {
  const char* name;
  std::string utf8;
  std::string cp932;
};

// Characters whose bytes differ between code page 932 and plain Shift-JIS or JIS X 0201
// (wave dash, NEC circled digits, full-width minus, backslash) show that the right table is used.
const std::vector<Case> kRoundTrips = {
    {"ascii", "LINE 0.5", "LINE 0.5"},
    {"kanji", "日影規制", "\x93\xfa\x89\x65\x8b\x4b\x90\xa7"},
    {"wave dash", "～", "\x81\x60"},
    {"circled one", "①", "\x87\x40"},
    {"full-width minus", "－", "\x81\x7c"},
    {"backslash stays", "C:\\dxf", "C:\\dxf"},
    {"half-width katakana", "ｱ", "\xb1"},
    {"mixed", "A棟 10m", "A\x93\x8f 10m"},
    {"empty", "", ""},
};

TEST(Codepage, RoundTripsBetweenUtf8AndCp932) {
  Cp932Converter converter;
  for (const Case& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    const ConvertedText encoded = converter.FromUtf8(c.utf8);
    EXPECT_EQ(encoded.text, c.cp932);
    EXPECT_EQ(encoded.replaced, 0u);
    const ConvertedText decoded = converter.ToUtf8(c.cp932);
    EXPECT_EQ(decoded.text, c.utf8);
    EXPECT_EQ(decoded.replaced, 0u);
  }
}

TEST(Codepage, ReplacesWhatCannotBeConvertedAndCountsIt) {
  struct Lossy {
    const char* name;
    std::string input;
    bool toCp932;
    std::string text;
    std::size_t replaced;
  };
  const std::vector<Lossy> cases = {
      {"accented letter", "caf\xc3\xa9", true, "caf?", 1},
      {"emoji between kanji", "日\xf0\x9f\x98\x80影", true, "\x93\xfa?\x89\x65", 1},
      {"two foreign characters", "\xc3\xa9\xc3\xa8", true, "??", 2},
      {"broken UTF-8 byte", "a\xffz", true, "a?z", 1},
      {"UTF-8 cut short", "a\xe6\x97", true, "a??", 2},
      {"lead byte without trail", "a\x81", false, "a?", 1},
      {"lead byte before a blank", "\x81 A", false, "? A", 1},
      {"undefined byte", "x\xfdy", false, "x?y", 1},
  };
  for (const Lossy& c : cases) {
    SCOPED_TRACE(c.name);
    const ConvertedText out = c.toCp932 ? Utf8ToCp932(c.input) : Cp932ToUtf8(c.input);
    EXPECT_EQ(out.text, c.text);
    EXPECT_EQ(out.replaced, c.replaced);
  }
}

TEST(Codepage, SanitizeUtf8KeepsWellFormedTextAndReplacesStrayBytes) {
  EXPECT_EQ(SanitizeUtf8("天空率 ok").text, "天空率 ok");
  EXPECT_EQ(SanitizeUtf8("天空率 ok").replaced, 0u);
  // An overlong slash, a surrogate and a cp932 byte pair are not UTF-8.
  const ConvertedText out = SanitizeUtf8("a\xc0\xaf" "b\xed\xa0\x80" "c\x93\xfa");
  EXPECT_EQ(out.text, "a??b???c??");
  EXPECT_EQ(out.replaced, 7u);
}

// A user's text file from a Windows editor (code page 932) or from anywhere else (UTF-8, with or
// without a byte-order mark) reads as the same text.
TEST(Codepage, ATextFileIsUtf8WhenItCanBeAndCodePage932Otherwise) {
  struct File {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const std::vector<File> cases = {
      {"code page 932", "20000,35000,\x83\x65\x83\x58\x83\x67\r\n", "20000,35000,テスト\r\n"},
      {"UTF-8", "20000,35000,テスト\n", "20000,35000,テスト\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "1,2,北\n", "1,2,北\n"},
      {"ASCII", "1,2,P\n", "1,2,P\n"},
  };
  for (const File& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextFileToUtf8(c.bytes).text, c.text);
  }
}

}  // namespace
}  // namespace zole
