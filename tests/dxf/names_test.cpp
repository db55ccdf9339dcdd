#include "dxf/names.h"

#include <gtest/gtest.h>

#include <vector>

namespace zole {
namespace {

TEST(Names, OnlyAsciiLettersCompareWithoutCase) {
  struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"mixed case layer", "Zole_Jikoku", "ZOLE_JIKOKU", true},
      {"Japanese, equal", "計画建物_低層棟", "計画建物_低層棟", true},
      {"a prefix is another name", "計画建物", "計画建物_低層棟", false},
      {"empty", "", "", true},
      // The neighbours of the letters differ in the same bit as the cases do.
      {"brackets and braces", "[@", "{`", false},
      {"full-width letters keep their case", "\xef\xbc\xa1", "\xef\xbd\x81", false},  // Ａ ａ
      {"accented letters keep their case", "caf\xc3\xa9", "CAF\xc3\x89", false},     // é É
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameName(c.a, c.b), c.same);
    EXPECT_EQ(SameName(c.b, c.a), c.same);
    EXPECT_EQ(AsciiUpper(c.a) == AsciiUpper(c.b), c.same);
  }
  EXPECT_EQ(AsciiUpper("-iNSERt 計画a[{"), "-INSERT 計画A[{");
}

}  // namespace
}  // namespace zole
