#pragma once
// One entry of the settings file: its section, its key, and the value it takes when the file
// or the key is missing, in the form of the control that holds it. Reading through an entry
// applies the same rules in the window and in zole-cli: a choice the radio group does not
// have, or a count outside its up-down's range, falls back or is brought into range.

#include <string>
#include <string_view>

#include "settings/ini_file.h"

namespace zole::settings {

// A key whose default is not fixed (the window's place: centred on the screen) or that is
// only ever written.
struct Key {
  std::string_view section;
  std::string_view key;
};

// A text box: a name, or a number as typed ("8.0" stays "8.0").
struct TextKey {
  std::string_view section;
  std::string_view key;
  std::string_view fallback;
};

// A check box, or a checked item of a list.
struct FlagKey {
  std::string_view section;
  std::string_view key;
  bool fallback = false;
};

// The chosen item of a radio group of `items` items.
struct IndexKey {
  std::string_view section;
  std::string_view key;
  int fallback = 0;
  int items = 0;
};

// An up-down's position, from `min` to `max`.
struct CountKey {
  std::string_view section;
  std::string_view key;
  int fallback = 0;
  int min = 0;
  int max = 0;
};

std::string Read(const IniFile& ini, const TextKey& entry);
bool Read(const IniFile& ini, const FlagKey& entry);
// An index the group does not have gives the default: a command indexes its tables with it.
int Read(const IniFile& ini, const IndexKey& entry);
int Read(const IniFile& ini, const CountKey& entry);

void Write(IniFile& ini, const TextKey& entry, std::string_view value);
void Write(IniFile& ini, const FlagKey& entry, bool value);
void Write(IniFile& ini, const IndexKey& entry, int value);
void Write(IniFile& ini, const CountKey& entry, int value);

// The number a text box's default stands for, worked out while compiling, so that a study's
// parameters start from the very default the window shows. Only a plain decimal of at most
// 15 digits ("16.0", "300") compiles. It reads as ParseNumber does: the digits as one whole
// number and a power of ten are both exact doubles, and their quotient is rounded once.
consteval double DefaultNumber(const TextKey& entry) {
  long long digits = 0;
  long long scale = 1;
  int count = 0;
  bool point = false;
  for (const char c : entry.fallback) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || ++count > 15) throw "a default number is a plain decimal of at most 15 digits";
    digits = digits * 10 + (c - '0');
    if (point) scale *= 10;
  }
  if (count == 0) throw "a default number has digits";
  return static_cast<double>(digits) / static_cast<double>(scale);
}

}  // namespace zole::settings
