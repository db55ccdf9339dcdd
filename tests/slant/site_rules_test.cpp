/*
 * Tests reading and resolving site-rule files. ParseSiteRules turns JSON text into rules or into a
 * refusal whose message names the entry at fault; ResolveZone then fills each slant rule's numbers
 * from the use zone and floor-area ratio and lets numbers given in the file override them;
 * SiteRulesJson writes rules back as text. Parsing and resolving are separate steps, so a file can
 * parse and still be refused when resolved because a number is neither given nor supplied by the
 * zone.
 */
#include "slant/site_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace zole {
namespace {

TEST(SiteRules, TheIssuesExampleReadsAsWritten) {
  const ParsedRules p = ParseSiteRules(R"({
    "zone": {
      "road":      {"slope": 1.25, "range_m": 20},
      "neighbour": {"rise_m": 20, "slope": 1.25},
      "north":     {"rise_m": 10, "slope": 1.25}
    },
    "edges": [
      {"at": [10000, 0], "kind": "road", "width_m": 6, "setback_m": 0, "centre_height_m": 0}
    ]
  })");
  // Parsing and resolving report separately; both must be done before the resolved rules can be
  // read.
  ASSERT_TRUE(p.outcome.done()) << p.outcome.message;
  const ResolvedZone z = ResolveZone(p.rules);
  ASSERT_TRUE(z.outcome.done()) << z.outcome.message;
  // With no use named, all three rules come only from the file's own numbers.
  ASSERT_TRUE(z.road && z.neighbour && z.north);
  EXPECT_EQ(z.road->slope, 1.25);
  EXPECT_EQ(z.road->rangeM, 20);
  EXPECT_EQ(z.neighbour->riseM, 20);
  EXPECT_EQ(z.north->riseM, 10);
  ASSERT_EQ(p.rules.edges.size(), 1u);
  // The edge's at pair lands in x and y unchanged, width_m stays in metres, and the ground level,
  // absent from the file, reads as 0.
  EXPECT_EQ(p.rules.edges[0].x, 10000);
  EXPECT_EQ(p.rules.edges[0].widthM, 6);
  EXPECT_EQ(p.rules.groundM, 0);
}

// Files a user can get wrong: each is refused, and the message names the entry at fault.
TEST(SiteRules, BadFilesAreRefusedNamingTheEntry) {
  struct Case {
    const char* what;
    const char* json;
    const char* named;
  };
  // Each message must contain the path of the entry, such as zone.road.range or edges[1].widht_m,
  // so a misspelt key is refused rather than ignored; a width must be above 0, so zero fails like
  // a negative one, while a setback of 0 is allowed.
  const Case cases[] = {
      {"not JSON", R"({"zone": )", "not JSON"},
      {"unknown key at the top", R"({"zone": {}, "edge": []})", "edge: unknown key"},
      {"unknown key in the zone", R"({"zone": {"roads": {}}})", "zone.roads: unknown key"},
      {"unknown key in a rule", R"({"zone": {"road": {"slope": 1.25, "range": 20}}})", "zone.road.range: unknown key"},
      {"unknown key in an edge",
       R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road", "width_m": 6}, {"at": [1, 1], "kind": "road", "width_m": 4, "widht_m": 4}]})",
       "edges[1].widht_m: unknown key"},
      {"negative width", R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road", "width_m": -6}]})",
       "edges[0].width_m: must be greater than 0"},
      {"zero width", R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road", "width_m": 0}]})",
       "edges[0].width_m: must be greater than 0"},
      {"negative setback", R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road", "width_m": 6, "setback_m": -1}]})",
       "edges[0].setback_m: must not be negative"},
      {"a road without a width", R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road"}]})", "edges[0].width_m: missing"},
      {"a kind that is neither", R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "park"}]})", "edges[0].kind"},
      {"at with one number", R"({"zone": {}, "edges": [{"at": [0], "kind": "road", "width_m": 6}]})", "edges[0].at"},
      {"at as text", R"({"zone": {}, "edges": [{"at": ["0", 0], "kind": "road", "width_m": 6}]})", "edges[0].at[0]"},
      {"a width as text", R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road", "width_m": "6"}]})",
       "edges[0].width_m: a number is needed"},
      {"a zone no law names", R"({"zone": {"use": "住宅地域", "far_percent": 200}})", "zone.use"},
      {"a negative slope", R"({"zone": {"north": {"rise_m": 5, "slope": -1.25}}})", "zone.north.slope"},
      {"no zone", R"({"edges": []})", "zone: missing"},
      {"edges not a list", R"({"zone": {}, "edges": {}})", "edges: a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedRules p = ParseSiteRules(c.json);
    ASSERT_TRUE(p.outcome.refused());
    // Only a substring is checked, so the wording after the named path may change without breaking
    // these cases.
    EXPECT_NE(p.outcome.message.find(c.named), std::string::npos) << p.outcome.message;
  }
}

// The zone's numbers from the law's tables (建築基準法 別表第3, 第56条第1項第2号・第3号), and
// the file's numbers over them key by key.
TEST(SiteRules, TheZoneFillsTheNumbersFromTheLawAndGivenNumbersOverrideThem) {
  struct Case {
    const char* zone;
    double far;
    // The extra keys are appended inside the zone object, so each starts with a comma.
    const char* extra;  // more keys of "zone"
    double roadSlope, rangeM;
    double neighbourRise, neighbourSlope;  // rise 0: no adjacent-land slant
    double northRise;                      // 0: no north slant
  };
  // The same zone can resolve differently by ratio: 商業地域 at 800 % gives a road range of 30 m and
  // at 1300 % gives 50 m; a neighbour rise of 0 marks the zones with no adjacent-land slant.
  const Case cases[] = {
      {"第一種低層住居専用地域", 100, "", 1.25, 20, 0, 0, 5},
      {"第二種低層住居専用地域", 200, "", 1.25, 20, 0, 0, 5},
      {"田園住居地域", 150, "", 1.25, 20, 0, 0, 5},
      {"第一種中高層住居専用地域", 200, "", 1.25, 20, 20, 1.25, 10},
      {"第二種中高層住居専用地域", 300, "", 1.25, 25, 20, 1.25, 10},
      {"第一種住居地域", 400, "", 1.25, 30, 20, 1.25, 0},
      {"第二種住居地域", 500, "", 1.25, 35, 20, 1.25, 0},
      {"準住居地域", 201, "", 1.25, 25, 20, 1.25, 0},
      {"近隣商業地域", 400, "", 1.5, 20, 31, 2.5, 0},
      {"商業地域", 800, "", 1.5, 30, 31, 2.5, 0},
      {"商業地域", 1300, "", 1.5, 50, 31, 2.5, 0},
      {"準工業地域", 300, "", 1.5, 25, 31, 2.5, 0},
      {"工業地域", 200, "", 1.5, 20, 31, 2.5, 0},
      {"工業専用地域", 400, "", 1.5, 30, 31, 2.5, 0},
      // Explicit numbers win; a rule given as null does not apply.
      {"第一種中高層住居専用地域", 200, R"(, "road": {"range_m": 25}, "north": null)", 1.25, 25, 20, 1.25, 0},
      {"第一種住居地域", 200, R"(, "neighbour": {"rise_m": 31, "slope": 2.5})", 1.25, 20, 31, 2.5, 0},
      // The authority's numbers where the law leaves them open.
      {"用途地域の指定のない区域", 300, R"(, "road": {"slope": 1.5}, "neighbour": {"rise_m": 20, "slope": 1.25})", 1.5,
       25, 20, 1.25, 0},
  };
  for (const Case& c : cases) {
    // std::to_string writes the ratio with six decimals, as in 200.000000, so far_percent must be
    // accepted with a fraction.
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.far) + c.extra);
    const std::string json = std::string(R"({"zone": {"use": ")") + c.zone + R"(", "far_percent": )" +
                             std::to_string(c.far) + c.extra + "}}";
    const ParsedRules p = ParseSiteRules(json);
    ASSERT_TRUE(p.outcome.done()) << p.outcome.message;
    const ResolvedZone z = ResolveZone(p.rules);
    ASSERT_TRUE(z.outcome.done()) << z.outcome.message;
    ASSERT_TRUE(z.road);
    EXPECT_EQ(z.road->slope, c.roadSlope);
    EXPECT_EQ(z.road->rangeM, c.rangeM);
    // A rule the zone does not have must be absent, not present with zero numbers.
    ASSERT_EQ(z.neighbour.has_value(), c.neighbourRise > 0);
    if (z.neighbour) {
      EXPECT_EQ(z.neighbour->riseM, c.neighbourRise);
      EXPECT_EQ(z.neighbour->slope, c.neighbourSlope);
    }
    ASSERT_EQ(z.north.has_value(), c.northRise > 0);
    if (z.north) {
      EXPECT_EQ(z.north->riseM, c.northRise);
      // Every north rule resolved here has slope 1.25 whatever the zone.
      EXPECT_EQ(z.north->slope, 1.25);
    }
  }
}

TEST(SiteRules, NumbersTheLawLeavesOpenMustBeGiven) {
  struct Case {
    const char* json;
    const char* named;
  };
  // These files parse but leave a needed number open: a zone with no designated use lacking the
  // road slope or the neighbour rule, a named use without far_percent, and a road edge whose road
  // rule lacks range_m or is missing.
  const Case cases[] = {
      {R"({"zone": {"use": "用途地域の指定のない区域", "far_percent": 200}})", "zone.road.slope"},
      {R"({"zone": {"use": "用途地域の指定のない区域", "far_percent": 200, "road": {"slope": 1.25}}})", "zone.neighbour"},
      {R"({"zone": {"use": "商業地域"}})", "zone.far_percent"},
      {R"({"zone": {"road": {"slope": 1.25}}, "edges": [{"at": [0, 0], "kind": "road", "width_m": 4}]})",
       "zone.road.range_m"},
      {R"({"zone": {}, "edges": [{"at": [0, 0], "kind": "road", "width_m": 4}]})", "zone.road"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ParsedRules p = ParseSiteRules(c.json);
    // Parsing must succeed, so the refusal comes only from ResolveZone.
    ASSERT_TRUE(p.outcome.done()) << p.outcome.message;
    const ResolvedZone z = ResolveZone(p.rules);
    ASSERT_TRUE(z.outcome.refused());
    EXPECT_NE(z.outcome.message.find(c.named), std::string::npos) << z.outcome.message;
  }
}

// What the window writes, the command line reads back the same.
TEST(SiteRules, TheWrittenFileReadsBackEqual) {
  SiteRules r;
  r.zone.use = UseZone::MidHighRise2;
  r.zone.farPercent = 300;
  // A rule set to Null is written as null and read back as Null, distinct from a rule left out;
  // the road rule carries only its second number.
  r.zone.north.form = GivenSlant::Form::Null;
  r.zone.road.form = GivenSlant::Form::Numbers;
  r.zone.road.second = 22.5;
  r.groundM = 1.7;
  // Fractional and negative coordinates and heights check that writing keeps each digit; the
  // neighbour edge leaves width, setback and centre height at their defaults.
  r.edges.push_back({10000.5, -0.1, EdgeKind::Road, 6.3, 0.5, -0.25});
  r.edges.push_back({0, 7500, EdgeKind::Neighbour});
  const std::string text = SiteRulesJson(r);
  const ParsedRules back = ParseSiteRules(text);
  ASSERT_TRUE(back.outcome.done()) << back.outcome.message << "\n" << text;
  // Writing the read-back rules must give identical text, so a second round trip cannot change the
  // file.
  EXPECT_EQ(SiteRulesJson(back.rules), text);
  EXPECT_EQ(back.rules.zone.use, r.zone.use);
  EXPECT_EQ(back.rules.zone.north.form, GivenSlant::Form::Null);
  EXPECT_EQ(back.rules.zone.road.second, 22.5);
  // The road's unset first number stays empty after the round trip rather than reading as 0.
  EXPECT_FALSE(back.rules.zone.road.first.has_value());
  ASSERT_EQ(back.rules.edges.size(), 2u);
  EXPECT_EQ(back.rules.edges[0].centreHeightM, -0.25);
  EXPECT_EQ(back.rules.edges[1].kind, EdgeKind::Neighbour);
}

}  // namespace
}  // namespace zole
