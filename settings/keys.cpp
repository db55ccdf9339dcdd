/*
 * Reads and writes typed settings entries through an IniFile, one overload per entry kind. Each
 * read passes the entry's section, key and fallback to the IniFile; index and count reads then
 * bring the stored number into the entry's range.
 */
#include "settings/keys.h"

#include <algorithm>

namespace zole::settings {

std::string Read(const IniFile& ini, const TextKey& entry) {
  return ini.ReadString(entry.section, entry.key, entry.fallback);
}

bool Read(const IniFile& ini, const FlagKey& entry) {
  return ini.ReadBool(entry.section, entry.key, entry.fallback);
}

int Read(const IniFile& ini, const IndexKey& entry) {
  const long long index = ini.ReadInteger(entry.section, entry.key, entry.fallback);
  // An index outside 0 to items - 1 gives the fallback and is not clamped: with items 3, a stored
  // 5 or -1 reads as the fallback.
  return index >= 0 && index < entry.items ? static_cast<int>(index) : entry.fallback;
}

int Read(const IniFile& ini, const CountKey& entry) {
  const long long count = ini.ReadInteger(entry.section, entry.key, entry.fallback);
  // The clamp works in 64 bits before narrowing, so a stored 99 with range 2 to 20 reads 20, and a
  // huge stored value cannot overflow the int cast.
  return static_cast<int>(std::clamp<long long>(count, entry.min, entry.max));
}

void Write(IniFile& ini, const TextKey& entry, std::string_view value) {
  ini.WriteString(entry.section, entry.key, value);
}

void Write(IniFile& ini, const FlagKey& entry, bool value) {
  ini.WriteBool(entry.section, entry.key, value);
}

void Write(IniFile& ini, const IndexKey& entry, int value) {
  // Writes store the value unchecked; only the reads enforce the range.
  ini.WriteInteger(entry.section, entry.key, value);
}

void Write(IniFile& ini, const CountKey& entry, int value) {
  ini.WriteInteger(entry.section, entry.key, value);
}

}  // namespace zole::settings
