/*
 * Runs the DXF reader on text built with the test helpers and checks the drawing it fills. The
 * cases cover the default layer, text decoding by version, entity defaults, the tables and blocks,
 * and how malformed, cut-short or oddly ended input is reported. Most cases call ReadText on an
 * in-memory string. The fixture near the end writes real files to a temporary directory for each
 * test, to check ReadDxfFile and ReadExportLines. SCOPED_TRACE names each table case, so a changed
 * default or decoding rule shows up as a named failure.
 */
#include "dxf/reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/dxf/dxf_text.h"

namespace zole {
namespace {

using test::Concat;
using test::Drawing;
using test::DxfText;
using test::Pair;
using test::ReadText;
using test::Section;

// Builds an extended-precision point, so expected coordinates compare exactly with the reader's
// long double fields.
TAcadPoint P(long double x, long double y, long double z) { return {x, y, z}; }

// Each inner vector becomes one layer record after its own 0/LAYER pair. The table header carries
// a 70 of 9, so tests can check that a table-level 70 is never taken as a layer's flags.
std::vector<Pair> LayerTable(const std::vector<std::vector<Pair>>& layers) {
  std::vector<Pair> body{{0, "TABLE"}, {2, "LAYER"}, {70, "9"}};
  for (const auto& layer : layers) {
    body.push_back({0, "LAYER"});
    body.insert(body.end(), layer.begin(), layer.end());
  }
  body.push_back({0, "ENDTAB"});
  return body;
}

// Even with only a header and EOF, the reader supplies layer 0 with colour 7, linetype CONTINUOUS
// and visible set. Code reading DxfLayers can therefore rely on at least one entry.
TEST(DxfReader, HeaderOnlyGivesEmptyTablesAndTheDefaultLayer) {
  const DxfReadResult r = ReadText(DxfText(Concat({test::Header("AC1015"), test::Eof()})));
  EXPECT_EQ(r.status, DxfReadStatus::Ok);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.drawing.version, "AC1015");
  EXPECT_TRUE(r.drawing.DxfLines.empty());
  EXPECT_TRUE(r.drawing.DxfTexts.empty());
  ASSERT_EQ(r.drawing.DxfLayers.size(), 1u);
  EXPECT_EQ(r.drawing.DxfLayers[0].Name, "0");
  EXPECT_EQ(r.drawing.DxfLayers[0].color, 7);
  EXPECT_EQ(r.drawing.DxfLayers[0].ltype, "CONTINUOUS");
  EXPECT_TRUE(r.drawing.DxfLayers[0].visible);
}

// Versions up to AC1018 are read as code page 932 and versions from AC1021 on as UTF-8. The last
// case feeds code page 932 bytes to a UTF-8 version and expects replacement characters, not the
// raw bytes.
TEST(DxfReader, DecodesTextsByVersion) {
  const std::string cp932 = "\x8b\x4b\x90\xa7";  // 規制
  const std::string utf8 = "規制";
  struct Case {
    const char* version;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"AC1009", cp932, utf8},
      {"AC1018", cp932, utf8},
      {"AC1021", utf8, utf8},
      {"AC1032", utf8, utf8},
      {"AC1021", cp932, "?K??"},  // not UTF-8: replaced, never passed on as it is
  };
  // Each case puts the same bytes in a text string, a text layer, a line layer and a line type, so
  // every string field goes through the same decoding.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const DxfReadResult r = ReadText(Drawing(
        {{0, "TEXT"}, {8, c.bytes}, {1, c.bytes}, {0, "LINE"}, {8, c.bytes}, {6, "a" + c.bytes}},
        c.version));
    ASSERT_EQ(r.drawing.DxfTexts.size(), 1u);
    EXPECT_EQ(r.drawing.DxfTexts[0].str, c.text);
    EXPECT_EQ(r.drawing.DxfTexts[0].layer, c.text);
    ASSERT_EQ(r.drawing.DxfLines.size(), 1u);
    EXPECT_EQ(r.drawing.DxfLines[0].layer, c.text);
    // Upper-casing touches ASCII only, after decoding, so trail bytes survive.
    EXPECT_EQ(r.drawing.DxfLines[0].ltype, "A" + c.text);
  }
  // Without $ACADVER the file is taken as code page 932.
  const DxfReadResult r = ReadText(DxfText(Section("ENTITIES", {{0, "TEXT"}, {1, cp932}})));
  ASSERT_EQ(r.drawing.DxfTexts.size(), 1u);
  EXPECT_EQ(r.drawing.DxfTexts[0].str, utf8);
}

// A program whose code page lacks a name writes it as the CAD's \U+XXXX escapes: the layer
// 計画建物 is that layer whatever file it comes in, and a text shows its characters.
TEST(DxfReader, DecodesTheCadsUnicodeEscapes) {
  // Each escape gives one code point in four hex digits. The reader turns it into UTF-8 in every
  // version, including the one read as code page 932.
  const std::string escaped = "\\U+8A08\\U+753B\\U+5EFA\\U+7269";  // 計画建物
  for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
    SCOPED_TRACE(version);
    const DxfReadResult r = ReadText(Drawing({{0, "LINE"}, {8, escaped}, {0, "TEXT"}, {8, "0"}, {1, "A" + escaped}},
                                             version));
    ASSERT_EQ(r.drawing.DxfLines.size(), 1u);
    EXPECT_EQ(r.drawing.DxfLines[0].layer, "計画建物");
    ASSERT_EQ(r.drawing.DxfTexts.size(), 1u);
    EXPECT_EQ(r.drawing.DxfTexts[0].str, "A計画建物");
  }
}

// The first line sets all its coordinates but no colour, so it takes colour 3 from layer Walls.
// The second names a layer absent from the table, and the reader adds that layer with colour 7.
// The third sets colour 0, a thickness, a lower-case linetype and a downward extrusion.
TEST(DxfReader, LineDefaultsAndColourByLayer) {
  const std::string text = DxfText(Concat({
      test::Header("AC1015"),
      Section("TABLES", LayerTable({{{2, "Walls"}, {62, "3"}, {6, "Dashed"}, {70, "0"}}})),
      Section("ENTITIES",
              {{0, "LINE"}, {8, "Walls"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4.5"}, {21, "-5"},
               {31, "6e2"},
               {0, "LINE"}, {8, "Nowhere"},
               {0, "LINE"}, {8, "Walls"}, {62, "0"}, {39, "3000"}, {6, "hidden"},
               {210, "0"}, {220, "0"}, {230, "-1"}}),
      test::Eof(),
  }));
  const DxfReadResult r = ReadText(text);
  ASSERT_EQ(r.status, DxfReadStatus::Ok);
  ASSERT_EQ(r.drawing.DxfLines.size(), 3u);
  const TAcadLineBlk& a = r.drawing.DxfLines[0];
  EXPECT_EQ(a.st, P(1, 2, 3));
  // 6e2 shows that exponent notation is accepted for coordinates: it comes out as 600.
  EXPECT_EQ(a.ed, P(4.5L, -5, 600));
  EXPECT_EQ(a.thickness, 0);
  // No 210/220/230 group is given, so the extrusion defaults to the +z unit vector.
  EXPECT_EQ(a.code210, P(0, 0, 1));
  EXPECT_EQ(a.color, 3);
  // With no 6 group the linetype is BYLAYER. Linetypes that are given are upper-cased, as the
  // third line's HIDDEN and the layer's DASHED show.
  EXPECT_EQ(a.ltype, "BYLAYER");
  EXPECT_EQ(a.bname, "");
  EXPECT_EQ(a.convtype, 0);
  EXPECT_EQ(r.drawing.DxfLines[1].color, 7);
  const TAcadLineBlk& c = r.drawing.DxfLines[2];
  EXPECT_EQ(c.color, 0);  // by block stays
  EXPECT_EQ(c.thickness, 3000);
  EXPECT_EQ(c.ltype, "HIDDEN");
  EXPECT_EQ(c.code210, P(0, 0, -1));
  // Layers met only through entities are appended after the table's layers, in order of first use.
  ASSERT_EQ(r.drawing.DxfLayers.size(), 2u);
  EXPECT_EQ(r.drawing.DxfLayers[0].Name, "Walls");
  EXPECT_EQ(r.drawing.DxfLayers[0].code70, 0);  // the table's own 70 is not a layer's
  EXPECT_EQ(r.drawing.DxfLayers[0].ltype, "DASHED");
  EXPECT_EQ(r.drawing.DxfLayers[1].Name, "Nowhere");
  EXPECT_EQ(r.drawing.DxfLayers[1].color, 7);
}

// 0.1 has no exact binary form, so its long double value and its value rounded through a double
// differ. The reader must parse straight to long double to match the first.
TEST(DxfReader, CoordinatesKeepExtendedPrecision) {
  const DxfReadResult r = ReadText(Drawing({{0, "POINT"}, {10, "0.1"}, {20, "123456.789012345678"}}));
  ASSERT_EQ(r.drawing.DxfPoints.size(), 1u);
  EXPECT_EQ(r.drawing.DxfPoints[0].pt.x, 0.1L);
  EXPECT_NE(r.drawing.DxfPoints[0].pt.x, static_cast<long double>(0.1));
  EXPECT_EQ(r.drawing.DxfPoints[0].pt.y, 123456.789012345678L);
}

// Vertices go into one flat list and are tied to their polyline by ihand, the polyline's index. A
// 42 bulge belongs to the vertex just before it, here the second one. The second polyline has no
// layer, elevation or extrusion and still gets index 1.
TEST(DxfReader, LightweightPolylinesAndTheirVertices) {
  const DxfReadResult r = ReadText(Drawing({
      {0, "LWPOLYLINE"}, {8, "0"}, {90, "4"}, {70, "1"}, {38, "100"}, {39, "250"},
      {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {42, "0.5"}, {10, "10"}, {20, "10"},
      {10, "0"}, {20, "10"}, {210, "0"}, {220, "0"}, {230, "1"},
      {0, "LWPOLYLINE"}, {10, "7"}, {20, "8"},
  }));
  ASSERT_EQ(r.drawing.DxfPolylines.size(), 2u);
  const TLwpBlk& p = r.drawing.DxfPolylines[0];
  EXPECT_EQ(p.ihand, 0);
  EXPECT_EQ(p.code70, 1);
  EXPECT_EQ(p.Koudo, 100);
  EXPECT_EQ(p.thickness, 250);
  EXPECT_EQ(r.drawing.DxfPolylines[1].ihand, 1);
  ASSERT_EQ(r.drawing.DxfVertices.size(), 5u);
  const std::vector<TAcadPoint> points = {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0), P(0, 10, 0),
                                          P(7, 8, 0)};
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.drawing.DxfVertices[i].code10, points[i]);
    EXPECT_EQ(r.drawing.DxfVertices[i].ihand, i < 4 ? 0 : 1);
    // Only the second vertex carries a bulge; every other code42 stays 0.
    EXPECT_EQ(r.drawing.DxfVertices[i].code42, i == 1 ? 0.5 : 0);
  }
}

// An old-style POLYLINE takes its vertices from the VERTEX records that follow it, until SEQEND or
// any other entity. A VERTEX with no open polyline is dropped. The polyline's 30 becomes its
// elevation (Koudo), and each vertex keeps its own 30 as its z.
TEST(DxfReader, PolylineWithVerticesUntilSeqend) {
  const DxfReadResult r = ReadText(Drawing({
      {0, "VERTEX"}, {10, "99"}, {20, "99"},  // no polyline open: ignored
      {0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "1500"}, {70, "1"},
      {0, "VERTEX"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "1500"},
      {0, "VERTEX"}, {8, "0"}, {10, "3"}, {20, "4"}, {30, "1500"}, {42, "-1"},
      {0, "SEQEND"},
      {0, "VERTEX"}, {10, "98"}, {20, "98"},  // after SEQEND: ignored
      {0, "POLYLINE"}, {70, "8"},
      {0, "VERTEX"}, {10, "5"}, {20, "6"}, {30, "7"},
      {0, "LINE"},  // ends the vertices even without SEQEND
  }));
  ASSERT_EQ(r.drawing.DxfPolylines.size(), 2u);
  EXPECT_EQ(r.drawing.DxfPolylines[0].Koudo, 1500);  // elevation of a 2-D polyline
  EXPECT_EQ(r.drawing.DxfPolylines[0].code70, 1);
  EXPECT_EQ(r.drawing.DxfPolylines[1].code70, 8);
  ASSERT_EQ(r.drawing.DxfVertices.size(), 3u);
  EXPECT_EQ(r.drawing.DxfVertices[0].code10, P(1, 2, 1500));
  EXPECT_EQ(r.drawing.DxfVertices[1].code42, -1);
  EXPECT_EQ(r.drawing.DxfVertices[2].code10, P(5, 6, 7));
  // The third vertex belongs to the second polyline, so its ihand is 1.
  EXPECT_EQ(r.drawing.DxfVertices[2].ihand, 1);
  EXPECT_EQ(r.drawing.DxfLines.size(), 1u);
}

// MTEXT joins its 3 pieces and then its 1 piece, in order, before decoding. An empty TEXT yields
// no record. ATTRIB is stored as a text, with its 72 and 74 in code72 and code73. A text with no
// 41 gets a width factor of 1.0.
TEST(DxfReader, TextsJoinPiecesAndDropEmptyOnes) {
  // A code page 932 character split between two pieces is decoded whole.
  const DxfReadResult r = ReadText(Drawing({
      {0, "MTEXT"}, {8, "T"}, {3, "first \x93"}, {3, "\xfa second "}, {1, "last"}, {40, "2.5"},
      {0, "TEXT"}, {8, "T"}, {1, ""},
      {0, "ATTRIB"}, {8, "T"}, {1, "attr"}, {72, "1"}, {74, "2"}, {11, "5"}, {21, "6"},
      {0, "TEXT"}, {1, "no layer"}, {41, "0.8"}, {50, "90"},
  }));
  ASSERT_EQ(r.drawing.DxfTexts.size(), 3u);
  const TTextBlk& m = r.drawing.DxfTexts[0];
  EXPECT_EQ(m.str, "first 日 second last");
  EXPECT_TRUE(m.mtflag);
  EXPECT_EQ(m.code40, 2.5);
  EXPECT_EQ(m.code41, 1.0);
  EXPECT_EQ(m.code210, P(0, 0, 1));
  const TTextBlk& a = r.drawing.DxfTexts[1];
  EXPECT_EQ(a.str, "attr");
  EXPECT_FALSE(a.mtflag);
  EXPECT_EQ(a.code72, 1);
  // The ATTRIB's 74 lands in code73.
  EXPECT_EQ(a.code73, 2);
  EXPECT_EQ(a.pt11, P(5, 6, 0));
  const TTextBlk& t = r.drawing.DxfTexts[2];
  EXPECT_EQ(t.layer, "");  // texts get no default layer
  EXPECT_EQ(t.code41, 0.8);
  EXPECT_EQ(t.code50, 90);
}

// A block named ENTITIES inside BLOCKS must not be mistaken for the ENTITIES section. Lines,
// circles, inserts and polylines between BLOCK and ENDBLK go to the DxfBlock lists, tagged with
// the block name. The block's POINT lands in DxfPoints, while its 3DFACE adds nothing to DxfFaces.
// In ENTITIES, an INSERT with 66 set to 1 is followed by an ATTRIB, kept as a text, and then a
// SEQEND.
TEST(DxfReader, BlocksInsertsFacesAndPoints) {
  const std::string text = DxfText(Concat({
      test::Header("AC1015"),
      Section("BLOCKS",
              {{0, "BLOCK"}, {8, "0"}, {2, "ENTITIES"}, {70, "0"}, {10, "1"}, {20, "2"}, {30, "0"},
               {3, "ENTITIES"}, {6, "Continuous"},
               {0, "LINE"}, {10, "0"}, {11, "1"},
               {0, "CIRCLE"}, {40, "3"},
               {0, "INSERT"}, {2, "X"},
               {0, "3DFACE"}, {10, "1"},
               {0, "POINT"}, {10, "4"},
               {0, "LWPOLYLINE"}, {10, "1"}, {10, "2"},
               {0, "ENDBLK"},
               {0, "LINE"}}),  // between blocks: belongs to nothing
      Section("ENTITIES",
              {{0, "INSERT"}, {2, "ENTITIES"}, {10, "5"}, {20, "6"}, {42, "2"}, {50, "45"},
               {66, "1"},
               {0, "ATTRIB"}, {1, "v"},
               {0, "SEQEND"},
               {0, "3DFACE"}, {10, "0"}, {11, "1"}, {12, "2"}, {22, "3"},
               {0, "3DFACE"}, {13, "4"}, {23, "5"}, {33, "6"},
               {0, "ELLIPSE"}, {10, "1"}, {11, "3"}, {21, "0"}, {40, "0.5"}, {41, "0"},
               {42, "6.283185307179586"}}),
      test::Eof(),
  }));
  const DxfReadResult r = ReadText(text);
  ASSERT_EQ(r.status, DxfReadStatus::Ok);
  const DxfDrawing& d = r.drawing;
  ASSERT_EQ(d.DxfBlocks.size(), 1u);
  EXPECT_EQ(d.DxfBlocks[0].name, "ENTITIES");  // a block name never opens a section
  EXPECT_EQ(d.DxfBlocks[0].base, P(1, 2, 0));
  EXPECT_EQ(d.DxfBlocks[0].ltype, "CONTINUOUS");
  ASSERT_EQ(d.DxfBlockLines.size(), 1u);
  EXPECT_EQ(d.DxfBlockLines[0].bname, "ENTITIES");
  ASSERT_EQ(d.DxfBlockCircles.size(), 1u);
  EXPECT_EQ(d.DxfBlockCircles[0].hankei, 3);
  EXPECT_EQ(d.DxfBlockPolylines.size(), 1u);
  EXPECT_EQ(d.DxfBlockVertices.size(), 2u);
  // A reference inside a block is kept with its block (blocks inside blocks are placed too).
  ASSERT_EQ(d.DxfBlockInserts.size(), 1u);
  EXPECT_EQ(d.DxfBlockInserts[0].bname, "ENTITIES");
  EXPECT_EQ(d.DxfBlockInserts[0].name, "X");
  EXPECT_TRUE(d.DxfLines.empty());
  ASSERT_EQ(d.DxfPoints.size(), 1u);
  // This point comes from inside the block; with no 20 given, its y is 0.
  EXPECT_EQ(d.DxfPoints[0].pt, P(4, 0, 0));
  ASSERT_EQ(d.DxfInserts.size(), 1u);
  EXPECT_EQ(d.DxfInserts[0].bname, "");
  // Only the 42 was given, so the x and z scales stay 1.
  EXPECT_EQ(d.DxfInserts[0].scale, P(1, 2, 1));
  EXPECT_EQ(d.DxfInserts[0].rotate, 45);
  EXPECT_EQ(d.DxfInserts[0].code66, 1);
  EXPECT_EQ(d.DxfInserts[0].code210, P(0, 0, 1));
  EXPECT_EQ(d.DxfInserts[0].columns, 1);
  EXPECT_EQ(d.DxfInserts[0].rows, 1);
  ASSERT_EQ(d.DxfTexts.size(), 1u);
  ASSERT_EQ(d.DxfFaces.size(), 2u);
  // The count is one past the highest corner that was set: corners up to 12/22 give 3, and a
  // 13/23/33 corner gives 4.
  EXPECT_EQ(d.DxfFaces[0].count, 3);
  EXPECT_EQ(d.DxfFaces[0].pt[2], P(2, 3, 0));
  EXPECT_EQ(d.DxfFaces[1].count, 4);
  EXPECT_EQ(d.DxfFaces[1].pt[3], P(4, 5, 6));
  ASSERT_EQ(d.DxfEllipses.size(), 1u);
  // The 11 group is the major axis end relative to the centre, 40 is the axis ratio (henpei), and
  // 41 and 42 are the start and end parameters.
  EXPECT_EQ(d.DxfEllipses[0].endpoint, P(3, 0, 0));
  EXPECT_EQ(d.DxfEllipses[0].henpei, 0.5);
  EXPECT_EQ(d.DxfEllipses[0].owari, 6.283185307179586);
  EXPECT_EQ(d.DxfEllipses[0].code210, P(0, 0, 1));
}

// Records in a VIEW table go to DxfViews, with 40 as the height and 41 as the width. A LAYER
// record inside an LTYPE table is not a layer. A negative layer colour is kept as given.
TEST(DxfReader, LayerAndViewTables) {
  const std::string text = DxfText(Concat({
      Section("TABLES",
              Concat({{{0, "TABLE"}, {2, "VIEW"}, {70, "1"},
                       {0, "VIEW"}, {2, "Front"}, {40, "300"}, {41, "400"}, {10, "5"}, {20, "6"},
                       {70, "0"},
                       {0, "ENDTAB"}},
                      LayerTable({{{2, "A"}, {62, "-5"}, {70, "4"}}, {{2, "B"}}}),
                      {{0, "TABLE"}, {2, "LTYPE"}, {0, "LAYER"}, {2, "not a layer"}, {0, "ENDTAB"}}})),
      test::Eof(),
  }));
  const DxfReadResult r = ReadText(text);
  ASSERT_EQ(r.drawing.DxfViews.size(), 1u);
  EXPECT_EQ(r.drawing.DxfViews[0].name, "Front");
  EXPECT_EQ(r.drawing.DxfViews[0].center, P(5, 6, 0));
  EXPECT_EQ(r.drawing.DxfViews[0].height, 300);
  EXPECT_EQ(r.drawing.DxfViews[0].width, 400);
  ASSERT_EQ(r.drawing.DxfLayers.size(), 2u);
  EXPECT_EQ(r.drawing.DxfLayers[0].color, -5);
  EXPECT_EQ(r.drawing.DxfLayers[0].code70, 4);
  EXPECT_EQ(r.drawing.DxfLayers[1].Name, "B");
  EXPECT_EQ(r.drawing.DxfLayers[1].color, 7);
}

// A pair the reader cannot parse stops reading with Malformed, and the line read so far is kept.
// message and error both show the code line and value line as found; message has spaced separators
// and error compact ones. badLine is the 1-based number of the bad code line.
TEST(DxfReader, MalformedPairStopsAndKeepsWhatWasRead) {
  struct Case {
    const char* name;
    const char* badPair;
    const char* message;
    const char* error;
  };
  // 40000 fails because it does not fit the colour field, and 1e999 fails because it overflows. A
  // comma decimal separator is rejected like any other non-number.
  const std::vector<Case> cases = {
      {"code not a number", "XYZ\n7\n", "13 : XYZ / 14 : 7", "13:XYZ/14:7"},
      {"coordinate not a number", " 20\n1,5\n", "13 :  20 / 14 : 1,5", "13: 20/14:1,5"},
      {"colour out of range", " 62\n40000\n", "13 :  62 / 14 : 40000", "13: 62/14:40000"},
      {"number beyond a double", " 10\n1e999\n", "13 :  10 / 14 : 1e999", "13: 10/14:1e999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Six good pairs, then the bad one, then a LINE that must not be read.
    const std::string text = DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "L"},
                                      {10, "1"}, {62, "2"}}) +
                             c.badPair + DxfText({{0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}});
    const DxfReadResult r = ReadText(text);
    EXPECT_EQ(r.status, DxfReadStatus::Malformed);
    EXPECT_EQ(r.caption, "DxfReport");
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.badLine, 13);
    ASSERT_EQ(r.drawing.DxfLines.size(), 1u);
    EXPECT_EQ(r.drawing.DxfLines[0].layer, "L");
    EXPECT_EQ(r.drawing.DxfLines[0].st.x, 1);
    EXPECT_EQ(r.drawing.DxfLines[0].color, 2);
  }
}

// Any line ending (LF, CR LF or CR alone), a missing last newline, blank or junk lines after EOF,
// padded code lines and a UTF-8 byte-order mark must all give the same single LINE. Code lines may
// be padded, but values keep their spaces.
TEST(DxfReader, LineEndsBlanksAndTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string body = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA \n10\n1\n0\nENDSEC\n0\nEOF";
  std::string crlf;
  std::string cr;
  // Builds the CR LF and CR-only forms by replacing each LF in the body.
  for (char ch : body) {
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    cr += ch == '\n' ? '\r' : ch;
  }
  // Cutting six characters drops the final LF, the 0 and the EOF, so ENDSEC becomes the last
  // value; the reader still accepts this as a whole file.
  const std::vector<Case> cases = {
      {"LF", body + "\n"},
      {"CR LF", crlf + "\r\n"},
      {"CR alone", cr + "\r"},
      {"no final line end", body},
      {"trailing blank line", body + "\n\n"},
      {"junk after EOF", body + "\nnot\nDXF\nat all\n"},
      {"no EOF after the last ENDSEC, and a blank last line", body.substr(0, body.size() - 6) + "\n"},
      {"code lines padded", "  0 \nSECTION\n\t2\nENTITIES\n 0\nLINE\n 8  \nA \n10\n1\n 0\nENDSEC\n  0 \nEOF\n"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DxfReadResult r = ReadText(c.text);
    EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.message;
    ASSERT_EQ(r.drawing.DxfLines.size(), 1u);
    EXPECT_EQ(r.drawing.DxfLines[0].layer, "A ");  // values are not trimmed
    EXPECT_EQ(r.drawing.DxfLines[0].st.x, 1);
  }
}

// An export the CAD has not finished writing, or a file cut short, must not pass for a whole
// drawing: what was read is kept, but the status says the end is missing.
TEST(DxfReader, AFileWithoutItsEndIsTruncated) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t lines;  // LINE records read before the end
  };
  const std::string whole = Drawing({{0, "LINE"}, {8, "A"}, {10, "1"}, {0, "LINE"}, {8, "B"}, {10, "2"}});
  const std::string secondLine = "\n  0\nLINE\n  8\nB";
  // The cut keeps the second LINE's layer value and the newline after it. The second record is
  // therefore partly read and counts, but no ENDSEC or EOF follows.
  const std::string cut = whole.substr(0, whole.find(secondLine) + secondLine.size() + 1);
  const std::string body = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA \n10\n1\n0\nENDSEC\n0\nEOF";
  // Each case stops before an EOF that closes every section. The empty input counts as cut short
  // too, with no lines read.
  const std::vector<Case> cases = {
      {"cut in the middle of the entities", cut, 2},
      {"a section never closed", body.substr(0, body.size() - 19) + "\n", 1},
      {"missing final value", body.substr(0, body.size() - 13) + "\n  0", 1},
      {"EOF inside a section", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\nEOF\n", 1},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DxfReadResult r = ReadText(c.text);
    EXPECT_EQ(r.status, DxfReadStatus::Truncated);
    EXPECT_EQ(r.message, kDxfTruncatedMessage);
    EXPECT_EQ(r.drawing.DxfLines.size(), c.lines);
  }
  // The uncut text reads as Ok, so the failures above come from the cutting alone.
  EXPECT_EQ(ReadText(whole).status, DxfReadStatus::Ok);
}

// A value of 200000 characters must come back whole and unchanged.
TEST(DxfReader, LongLinesAcrossTheReadBuffer) {
  const std::string longText(200000, 'x');
  const DxfReadResult r = ReadText(Drawing({{0, "TEXT"}, {8, "0"}, {1, longText}}));
  ASSERT_EQ(r.drawing.DxfTexts.size(), 1u);
  EXPECT_EQ(r.drawing.DxfTexts[0].str, longText);
}

// Gives each test its own empty temporary directory, named from the run's random seed and the test
// name, and removes it with all its contents afterwards.
class DxfReaderFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zole-reader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// A missing file gives Missing with empty texts, yet still has the default layer 0. A path that
// exists but cannot be opened gives Busy, with its message and caption. A file with a non-ASCII
// name reads normally.
TEST_F(DxfReaderFile, MissingBusyAndReadable) {
  const DxfReadResult missing = ReadDxfFile(dir_ / "none.dxf");
  EXPECT_EQ(missing.status, DxfReadStatus::Missing);
  EXPECT_EQ(missing.message, "");
  EXPECT_EQ(missing.error, "");
  ASSERT_EQ(missing.drawing.DxfLayers.size(), 1u);
  EXPECT_EQ(missing.drawing.DxfLayers[0].Name, "0");

  // A directory stands for a file that exists but cannot be opened.
  const DxfReadResult busy = ReadDxfFile(dir_);
  EXPECT_EQ(busy.status, DxfReadStatus::Busy);
  EXPECT_EQ(busy.error, "busy");
  EXPECT_EQ(busy.message, "DXFファイルは使用中です．");
  EXPECT_EQ(busy.caption, "DxfRead");
  ASSERT_EQ(busy.drawing.DxfLayers.size(), 1u);

  const std::filesystem::path file = dir_ / "日影.dxf";
  // Written in binary mode, so the built line ends reach the file unchanged.
  std::ofstream(file, std::ios::binary) << Drawing({{0, "CIRCLE"}, {40, "5"}}, "AC1009");
  const DxfReadResult ok = ReadDxfFile(file);
  EXPECT_EQ(ok.status, DxfReadStatus::Ok);
  EXPECT_EQ(ok.drawing.version, "AC1009");
  ASSERT_EQ(ok.drawing.DxfCircles.size(), 1u);
  EXPECT_EQ(ok.drawing.DxfCircles[0].hankei, 5);
}

// ReadExportLines returns the file's lines, decoded by its $ACADVER: code page 932 for AC1015 and
// UTF-8 for AC1021. For a missing file it returns an empty optional.
TEST_F(DxfReaderFile, ExportLinesAreDecodedByTheFileVersion) {
  struct Case {
    const char* version;
    std::string bytes;
  };
  for (const Case& c : {Case{"AC1015", "\x93\xfa\x89\x65"}, Case{"AC1021", "日影"}}) {
    SCOPED_TRACE(c.version);
    const std::filesystem::path file = dir_ / "export.dxf";
    std::ofstream(file, std::ios::binary)
        << DxfText(Concat({test::Header(c.version), Section("ENTITIES", {{0, "TEXT"}, {1, c.bytes}})}),
                   "\r\n");
    const auto lines = ReadExportLines(file);
    ASSERT_TRUE(lines);
    // A header plus a one-text section gives 20 lines. Index 0 shows that code lines keep their
    // padding, and index 17 is the text's value.
    ASSERT_EQ(lines->size(), 20u);
    EXPECT_EQ((*lines)[0], "  0");
    EXPECT_EQ((*lines)[17], "日影");
  }
  EXPECT_FALSE(ReadExportLines(dir_ / "none.dxf"));
}

}  // namespace
}  // namespace zole
