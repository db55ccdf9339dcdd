#include "settings/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "geometry/number_text.h"
#include "settings/study_settings.h"

namespace zole::settings {
namespace {

// What every front end gets for an entry from a file written by hand or by another version.
TEST(SettingKeys, ReadingAppliesTheControlsRules) {
  const IniFile ini = IniFile::Parse(
      "[S]\n"
      "name=\"MY LAYER\"\n"
      "flag=2\n"
      "word=yes\n"
      "index=2\n"
      "past=3\n"
      "below=-1\n"
      "many=99\n"
      "few=-5\n"
      "inside=7\n"
      "odd=x\n");
  struct Case {
    const char* key;
    int read;
    int expected;
  };
  for (const Case& c : {
           Case{"index", Read(ini, IndexKey{"S", "index", 1, 3}), 2},
           Case{"past", Read(ini, IndexKey{"S", "past", 1, 3}), 1},  // a group of three has no item 3
           Case{"below", Read(ini, IndexKey{"S", "below", 1, 3}), 1},
           Case{"odd", Read(ini, IndexKey{"S", "odd", 1, 3}), 1},
           Case{"missing", Read(ini, IndexKey{"S", "missing", 1, 3}), 1},
           Case{"many", Read(ini, CountKey{"S", "many", 4, 2, 20}), 20},
           Case{"few", Read(ini, CountKey{"S", "few", 4, 2, 20}), 2},
           Case{"inside", Read(ini, CountKey{"S", "inside", 4, 2, 20}), 7},
           Case{"odd", Read(ini, CountKey{"S", "odd", 4, 2, 20}), 4},
           Case{"missing", Read(ini, CountKey{"S", "missing", 4, 2, 20}), 4},
       }) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.read, c.expected);
  }
  EXPECT_EQ(Read(ini, TextKey{"s", "NAME", "ZOLE"}), "MY LAYER");
  EXPECT_EQ(Read(ini, TextKey{"S", "missing", "ZOLE"}), "ZOLE");
  EXPECT_TRUE(Read(ini, FlagKey{"S", "flag", false}));  // any non-zero number
  EXPECT_TRUE(Read(ini, FlagKey{"S", "word", true}));   // not a number: the default
  EXPECT_FALSE(Read(ini, FlagKey{"S", "word", false}));
}

TEST(SettingKeys, WrittenAsTheWindowWritesThem) {
  IniFile ini;
  Write(ini, TextKey{"A", "t", "x"}, "8.0");
  Write(ini, FlagKey{"A", "f", true}, false);
  Write(ini, IndexKey{"B", "i", 1, 3}, 2);
  Write(ini, CountKey{"B", "c", 4, 2, 20}, 17);
  EXPECT_EQ(ini.Text(), "[A]\r\nt=8.0\r\nf=0\r\n[B]\r\ni=2\r\nc=17\r\n");
}

// The number a default text stands for, worked out while compiling, must be the number the
// same text gives when a front end reads it from the file.
TEST(SettingKeys, DefaultNumberIsTheParsedNumber) {
  static constexpr std::array<std::string_view, 12> texts{
      "8.0", "16.0", "4.0", "300.0", "36", "0", "0.1", "0.3", "2.675", "123.456", "999999999999999", "0.00000000000001"};
  constexpr auto compiled = []() consteval {
    std::array<double, texts.size()> numbers{};
    for (std::size_t i = 0; i < texts.size(); ++i) numbers[i] = DefaultNumber(TextKey{"", "", texts[i]});
    return numbers;
  }();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(ParseNumber(texts[i]), compiled[i]);
  }
}

}  // namespace
}  // namespace zole::settings
