/*
 * Supplies the shadow animation's pieces: the parameter check, the half-hour step hours, the sun
 * set-up, each frame's outlines and drawing, and the CAD command texts sent before and after the
 * frames.
 */
#include "shadow/animation.h"

namespace zole {

namespace {
constexpr char kCancel = '\x03';  // Ctrl+C ends whatever command the CAD is in
}  // namespace

Outcome CheckAnimationParams(const AnimationParams& params) {
  // The checks stop at the first refusal: time window, then text height, then layer name.
  if (Outcome o = CheckTimeWindow(params.where); o.refused()) return o;
  if (Outcome o = CheckTextHeight(params.textHeight); o.refused()) return o;
  return CheckLayerName(params.hourlyLayer);
}

std::vector<double> AnimationHours(const ShadowSite& where) {
  std::vector<double> hours;
  // The step is added on each pass, so 8.0 to 16.0 gives 8.0, 8.5, ..., 16.0, which is 17 hours,
  // and an end before the start gives none.
  for (double t = where.fromHour; t <= where.toHour; t += kAnimationStep) hours.push_back(t);
  return hours;
}

void StartAnimation(const AnimationParams& params, Workspace& ws) {
  SetupShadowSun(ws.sun, params.where);
}

StepOutlines AnimationFrame(const AnimationParams& params, Workspace& ws, RunContext& ctx, double hour) {
  return TraceShadowStep(ws, ctx, params.where, hour, false);
}

ResultDrawing AnimationFrameDrawing(const StepOutlines& frame, const AnimationParams& params) {
  return HourlyDrawing(frame.outlines, kAnimationLayer, params.textHeight, params.where.planeHeight);
}

std::vector<std::string> AnimationOpening(const std::string& typedLayer) {
  // The layer command ends with two returns and a Ctrl+C to leave its prompt. UNDO BE begins an
  // undo group, and UNDO M sets the mark that the closing UNDO B returns to.
  return {"EXPERT 5 ", "-LAYER OFF " + typedLayer + "\r\r" + kCancel, std::string(1, kCancel) + "UNDO BE ",
          "UNDO M "};
}

std::vector<std::string> AnimationClosing(const std::string& typedLayer) {
  // This mirrors the opening: back to the mark, end the group, turn the hourly layer on again and
  // restore EXPERT 0.
  return {std::string(1, kCancel) + "UNDO B ", std::string(1, kCancel) + "UNDO E ",
          "-LAYER ON " + typedLayer + "\r\r" + kCancel, "EXPERT 0 "};
}

}  // namespace zole
