/*
 * Checks a sky-map type's values before drawing. Typed text is parsed first, then sizes and angle
 * steps are tested against their ranges, and each refusal carries a Japanese message that names
 * the box.
 */
#include "sky/map_type_checks.h"

#include <cmath>

#include "geometry/number_text.h"
#include "study/params.h"

namespace zole {

namespace {

// A size on paper: above 0, and as drawing units (times the scale) within the drawing range.
Outcome CheckPaperSize(double size, double scale, const std::string& what) {
  // Tested first so that NaN and infinity get the not-a-number message rather than one of the two
  // below.
  if (!std::isfinite(size)) return Outcome::Refused(what + "が数値ではありません．");
  if (!(size > 0)) return Outcome::Refused(what + "には 0 より大きい値を指定してください．");
  // Written as a negated comparison so that a NaN product, say from a NaN scale, is refused too.
  if (!(std::fabs(size * scale) <= kDrawingRange)) return Outcome::Refused(what + "が大きすぎます．");
  return Outcome::Done();
}

Outcome CheckAngleStep(double degrees, const std::string& what) {
  // Exactly 0 means no ticks or hatch; otherwise both ends are included, so 0.1 and 90 pass while
  // 0.05 is refused.
  if (degrees == 0 || (degrees >= kMinSkyAngleStep && degrees <= kMaxSkyAngleStep)) return Outcome::Done();
  return Outcome::Refused(what + "には 0（なし）か " + FormatGeneral(kMinSkyAngleStep) + " から " +
                          FormatGeneral(kMaxSkyAngleStep) + " までの角度（度）を指定してください．");
}

}  // namespace

Outcome CheckSkyRadius(double radius, double scale) { return CheckPaperSize(radius, scale, "天空図の半径"); }

Outcome CheckSkyTextSize(const std::string& typed, double scale) {
  const auto size = ParseNumber(typed);
  if (!size) return Outcome::Refused(NotANumberMessage(typed));
  return CheckPaperSize(*size, scale, "天空図の文字の大きさ");
}

Outcome CheckSkyTicks(const std::string& typed) {
  const auto degrees = ParseNumber(typed);
  if (!degrees) return Outcome::Refused(NotANumberMessage(typed));
  return CheckAngleStep(*degrees, "目盛の間隔");
}

Outcome CheckSkyHatch(double degrees) { return CheckAngleStep(degrees, "ハッチの間隔"); }

}  // namespace zole
