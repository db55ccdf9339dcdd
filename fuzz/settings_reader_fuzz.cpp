// Arbitrary bytes as the settings file: parsed, every entry of every study read the way the
// window and zole-cli read it, the site checked, then written and parsed again. Run it from
// the fuzz preset:
//   build/fuzz/fuzz/fuzz_settings_reader -dict=fuzz/settings.dict -max_len=4096 CORPUS fuzz/settings_seeds

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geometry/number_text.h"
#include "settings/ini_file.h"
#include "settings/study_settings.h"
#include "study/params.h"

namespace {

using namespace zole;

double NumberOr(const IniFile& ini, const settings::TextKey& entry, double fallback) {
  return ParseNumber(settings::Read(ini, entry)).value_or(fallback);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using settings::kSite;
  IniFile ini = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));

  // The site as both front ends take it from the file, through the checks every study makes.
  ShadowSite where;
  where.site.latDeg = NumberOr(ini, kSite.latDegrees, 36);
  where.site.latMin = NumberOr(ini, kSite.latMinutes, 0);
  where.site.latSec = NumberOr(ini, kSite.latSeconds, 0);
  where.site.northDeg = NumberOr(ini, kSite.north, 90);
  where.season = static_cast<Season>(settings::Read(ini, kSite.season));
  where.fromHour = NumberOr(ini, kSite.fromHour, 8);
  where.toHour = NumberOr(ini, kSite.toHour, 16);
  where.planeHeight = NumberOr(ini, kSite.planeHeight, 4) * 1000;
  if (CheckSite(where.site).done() && CheckTimeWindow(where).done()) {
    (void)CheckTimeSteps(where, NumberOr(ini, settings::kHourly.step, 1));
    SunState sun;
    SetupShadowSun(sun, where);
  }
  (void)CheckTextHeight(settings::Read(ini, kSite.textHeight));
  (void)CheckLayerName(settings::Read(ini, settings::kHourly.layer));
  (void)CheckLayerName(settings::Read(ini, settings::kEqualTime.layer));

  const int evaluation = settings::Read(ini, settings::kEqualTime.evaluation);
  if (evaluation < 0 || evaluation >= settings::kEqualTime.evaluation.items) std::abort();
  const auto& smoothing = settings::kEqualTime.smoothing;
  const int count = settings::Read(ini, smoothing);
  if (count < smoothing.min || count > smoothing.max) std::abort();
  for (const settings::FlagKey& hour : settings::kEqualTime.hours) (void)settings::Read(ini, hour);
  (void)ini.ReadInteger("Form", "Left", 0);

  // A save keeps what was read: the text written parses to the same values (a value with
  // quotes or control characters may legitimately read back differently).
  const std::string north = settings::Read(ini, kSite.north);
  const bool plain = std::none_of(north.begin(), north.end(), [](char c) {
    return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  settings::Write(ini, kSite.north, north);
  settings::Write(ini, smoothing, count);
  const IniFile again = IniFile::Parse(ini.Text());
  if (plain && settings::Read(again, kSite.north) != north) std::abort();
  if (settings::Read(again, smoothing) != count) std::abort();
  return 0;
}
