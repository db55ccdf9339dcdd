/*
 * Tests the animation helpers. AnimationHours lists the frame hours of a site's window, and
 * AnimationOpening and AnimationClosing wrap the show in command texts. CheckAnimationParams
 * screens the layer name, and AnimationFrame, once StartAnimation has prepared the workspace,
 * gives each hour's labelled outline.
 */
#include "shadow/animation.h"

#include <gtest/gtest.h>

#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

TEST(Animation, HalfHourStepsWhateverTheInterval) {
  ShadowSite where;
  EXPECT_EQ(AnimationHours(where).size(), 17u);
  where.fromHour = 9.25;
  where.toHour = 10.5;
  // Steps count from fromHour, not from a whole hour, and stop before passing toHour: the next
  // step, 10.75, is past 10.5.
  EXPECT_EQ(AnimationHours(where), (std::vector<double>{9.25, 9.75, 10.25}));
}

TEST(Animation, CommandTextsAroundTheShow) {
  EXPECT_EQ(AnimationOpening("ZOLE_JIKOKU"),
            (std::vector<std::string>{"EXPERT 5 ", "-LAYER OFF ZOLE_JIKOKU\r\r\x03", "\x03UNDO BE ", "UNDO M "}));
  EXPECT_EQ(AnimationClosing("ZOLE_JIKOKU"),
            (std::vector<std::string>{"\x03UNDO B ", "\x03UNDO E ", "-LAYER ON ZOLE_JIKOKU\r\r\x03", "EXPERT 0 "}));
  AnimationParams p;
  p.hourlyLayer = "JIKOKU\rERASE ALL";
  EXPECT_TRUE(CheckAnimationParams(p).refused()) << "a layer name must not type commands of its own";
}

TEST(Animation, FramesCarryTimeAndAzimuthAndDashHalfHours) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = testing_buildings::Box(0, 0, 10000, 10000, 10000);
  AnimationParams p;
  StartAnimation(p, ws);
  for (const double hour : {12.0, 12.5}) {
    SCOPED_TRACE(hour);
    const StepOutlines frame = AnimationFrame(p, ws, ctx, hour);
    ASSERT_EQ(frame.outlines.size(), 1u);
    // Only the half-hour frame is dashed; each label opens with its time and ends with the CAD's
    // degree code after the azimuth.
    EXPECT_EQ(frame.outlines[0].dashed(), hour == 12.5);
    EXPECT_EQ(frame.outlines[0].label.substr(0, 6), hour == 12.0 ? "12:00 " : "12:30 ");
    EXPECT_EQ(frame.outlines[0].label.substr(frame.outlines[0].label.size() - 3), "%%d");
  }
}

}  // namespace
}  // namespace zole
