#include "dxf/unicode.h"

#include <gtest/gtest.h>

#include <vector>

namespace zole {
namespace {

TEST(Unicode, Utf8AndUtf16RoundTrip) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const std::vector<Case> cases = {
      {"ascii", "SELECT ", u"SELECT "},
      {"command prompt", "コマンド: ", u"コマンド: "},
      {"two-byte form", "caf\xc3\xa9", u"caf\u00e9"},
      {"outside the basic plane", "\xf0\x9f\x98\x80" "日", u"\U0001F600日"},
      {"last code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Unicode, IllFormedInputBecomesReplacementCharacters) {
  // An overlong slash, a surrogate, a stray continuation byte and a sequence cut short: one
  // U+FFFD for every byte that starts no well-formed sequence.
  EXPECT_EQ(Utf8ToUtf16("a\xc0\xaf" "b\xed\xa0\x80" "c\x80" "d\xe6\x97"),
            u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFDd\uFFFD\uFFFD");
  const std::u16string loneSurrogates = {u'x', 0xD83D, u'y', 0xDE00};
  EXPECT_EQ(Utf16ToUtf8(loneSurrogates), "x\xef\xbf\xbdy\xef\xbf\xbd");
}

TEST(Unicode, NextUtf8CharTakesOneCharacterOrOneBadByte) {
  struct Case {
    const char* name;
    std::string text;
    char32_t code;
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"ascii", "A!", U'A', 1},
      {"kanji", "日影", U'日', 3},
      {"four bytes", "\xf0\x9f\x98\x80", U'\U0001F600', 4},
      {"cut short", "\xe6\x97", kReplacementCharacter, 1},
      {"above U+10FFFF", "\xf4\x90\x80\x80", kReplacementCharacter, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Char ch = NextUtf8Char(c.text);
    EXPECT_EQ(ch.code, c.code);
    EXPECT_EQ(ch.length, c.length);
  }
}

// A name the CAD wrote for a code page that lacks it (計画建物 as \U+8A08\U+753B\U+5EFA\U+7269)
// is the name itself; an escape that would put a line break or half a character into a name
// stays as written.
TEST(Unicode, TheCadsEscapesAreDecoded) {
  struct Case {
    const char* name;
    std::string written;
    std::string read;
  };
  const std::vector<Case> cases = {
      {"a layer name", "\\U+8A08\\U+753B\\U+5EFA\\U+7269", "計画建物"},
      {"beside plain text, lower-case digits", "A-\\U+8a08_1", "A-計_1"},
      {"a pair of surrogates", "\\U+D83D\\U+DE00", "\xf0\x9f\x98\x80"},
      {"a line break", "a\\U+000Ab", "a\\U+000Ab"},
      {"a delete", "\\U+007F", "\\U+007F"},
      {"a lone surrogate", "\\U+D83Dx", "\\U+D83Dx"},
      {"too few digits", "\\U+8A0", "\\U+8A0"},
      {"not a digit", "\\U+8A0G", "\\U+8A0G"},
      {"a backslash of its own", "C:\\dir\\U+", "C:\\dir\\U+"},
      {"no escape", "日影", "日影"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUnicodeEscapes(c.written), c.read);
  }
}

TEST(Unicode, PathsRoundTripAsUtf8) {
  const std::string text = "C:/Program Files/日影/Zole.dxf";
  EXPECT_EQ(PathToUtf8(Utf8ToPath(text)), text);
  EXPECT_EQ(Utf8ToPath(text).filename(), Utf8ToPath("Zole.dxf"));
}

}  // namespace
}  // namespace zole
