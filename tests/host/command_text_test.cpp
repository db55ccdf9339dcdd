#include "host/command_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zole {
namespace {

TEST(FileNameArgument, QuotesANameWithBlanksAndRefusesWhatNoQuotingProtects) {
  struct Case {
    const char* path;
    const char* prefix;
    const char* typed;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"C:\\Zole\\Zole.dxf", "", "C:\\Zole\\Zole.dxf"},
      {"C:\\Program Files\\Zole\\Zole.dxf", "", "\"C:\\Program Files\\Zole\\Zole.dxf\""},
      {"C:\\Program Files\\Zole\\Zole.dxf", "*", "\"*C:\\Program Files\\Zole\\Zole.dxf\""},
      {"C:\\Zole\\Zole.dxf", "*", "*C:\\Zole\\Zole.dxf"},
      {"C:\\日影 計算\\Zole.dxf", "", "\"C:\\日影 計算\\Zole.dxf\""},
      {"C:\\a\"b\\Zole.dxf", "", nullptr},
      {"C:\\a\rLINE\\Zole.dxf", "", nullptr},
      {"C:\\a\nb\\Zole.dxf", "", nullptr},
      {"C:\\a\tb\\Zole.dxf", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const CommandArgument a = FileNameArgument(c.path, c.prefix);
    if (c.typed == nullptr) {
      EXPECT_FALSE(a.ok());
      EXPECT_TRUE(a.text.empty());
    } else {
      EXPECT_TRUE(a.ok()) << a.refusal;
      EXPECT_EQ(a.text, c.typed);
    }
  }
}

TEST(NameArgument, EscapesWildcardsAndRefusesWhatWouldTypeMore) {
  struct Case {
    const char* name;
    const char* typed;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"日影図", "日影図"},   {"A-WALL", "A-WALL"},
      {"A#1", "A`#1"},        {"壁.面@[2]~", "壁`.面`@`[2`]`~"},
      {"My Layer", nullptr},  {"A,B", nullptr},
      {"*", nullptr},         {"A?", nullptr},
      {"'CAL", nullptr},      {"\"x\"", nullptr},
      {"L\r-PURGE", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandArgument a = NameArgument(c.name);
    if (c.typed == nullptr) {
      EXPECT_FALSE(a.ok());
      EXPECT_FALSE(a.refusal.empty());
    } else {
      EXPECT_TRUE(a.ok()) << a.refusal;
      EXPECT_EQ(a.text, c.typed);
    }
  }
}

TEST(PlainArgument, RefusesBlanksControlCharactersAndQuotes) {
  EXPECT_EQ(PlainArgument("-1234.5,67.25").text, "-1234.5,67.25");
  for (const char* bad : {"1 0", "1\r", "\x03", "'x", "\"1\"", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(PlainArgument(bad).ok());
  }
}

}  // namespace
}  // namespace zole
