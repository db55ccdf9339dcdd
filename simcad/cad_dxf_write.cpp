// The DXF version 2000 file the simulated CAD's DXFOUT writes: HEADER with $DWGCODEPAGE
// ANSI_932, the nine tables with handles and subclass markers, the block definitions in use,
// the chosen entities and the root dictionary; code page 932 texts and CR LF line ends.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

#include "dxf/codepage.h"
#include "dxf/names.h"
#include "dxf/unicode.h"
#include "simcad/cad_dxf_io.h"
#include "simcad/cad_geometry.h"

namespace zole {

namespace {

// Handles of the fixed tables and objects; entities have handles from 0x100 on, and what
// else needs one (line types, layers, block parts, vertices) takes the next free ones.
enum FixedHandle : EntityHandle {
  // These fixed handles stay below 0x100, the first entity handle, so they never clash with
  // entities or with the handles taken from NextHandle on.
  kBlockRecordTable = 0x1,
  kModelSpaceRecord = 0x2,
  kModelSpaceBlock = 0x3,
  kModelSpaceEnd = 0x4,
  kLtypeTable = 0x5,
  kLayerTable = 0x6,
  kStyleTable = 0x7,
  kViewTable = 0x8,
  kUcsTable = 0x9,
  kAppidTable = 0xA,
  kDimstyleTable = 0xB,
  kVportTable = 0xC,
  kRootDictionary = 0xD,
  kGroupDictionary = 0xE,
  kPaperSpaceRecord = 0xF,
  kPaperSpaceBlock = 0x10,
  kPaperSpaceEnd = 0x11,
  kStandardStyle = 0x12,
  kAcadAppid = 0x13,
  kStandardDimstyle = 0x14,
  kActiveVport = 0x15,
};

// Line types the simulated CAD knows by name: description, element lengths.
struct LtypeDefinition {
  std::string_view name;
  std::string_view description;
  std::vector<double> pattern;
};

// Built once, on the first call. The names are upper case, to match the upper-cased names
// CollectLtypes gathers; in a pattern, positive lengths are dashes, negative ones are gaps, and
// zero is a dot.
const std::vector<LtypeDefinition>& KnownLtypes() {
  static const std::vector<LtypeDefinition> kKnown = {
      {"CONTINUOUS", "Solid line", {}},
      {"HIDDEN", "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __", {6.35, -3.175}},
      {"HIDDEN2", "Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", {3.175, -1.5875}},
      {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", {12.7, -6.35}},
      {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", {31.75, -6.35, 6.35, -6.35}},
      {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . . . .", {0, -6.35}},
  };
  return kKnown;
}

// Builds the text of the file: each group is a code line and a value line, both ending in CR LF.
class DxfText {
 public:
  // A precision below 1 is taken as 1.
  explicit DxfText(int precision) : precision_(precision < 1 ? 1 : precision) {}

  void Code(int code) {
    char buf[16];
    // Codes are right-aligned in three columns, so 0 becomes "  0".
    std::snprintf(buf, sizeof buf, "%3d\r\n", code);
    out_ += buf;
  }
  void Str(int code, std::string_view utf8) {
    Code(code);
    out_ += Encode(utf8);
    out_ += "\r\n";
  }
  void Int(int code, long long value) {
    Code(code);
    char buf[32];
    // Group codes 90 to 99 take a nine-wide field, the others six.
    std::snprintf(buf, sizeof buf, code >= 90 && code <= 99 ? "%9lld\r\n" : "%6lld\r\n", value);
    out_ += buf;
  }
  void Real(int code, double value) {
    Code(code);
    char buf[64];
    // Negative zero is written as 0. The number gets precision significant digits in the shorter
    // of fixed or exponent form, a mantissa with no point gets ".0", and the exponent is written
    // with "E". With precision 6, 12 gives "12.0", 0.00000015 gives "1.5E-07" and 1e20 gives
    // "1.0E+20".
    const auto r = std::to_chars(buf, buf + sizeof buf, value == 0 ? 0.0 : value,
                                 std::chars_format::general, precision_);
    std::string text(buf, r.ptr);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    out_ += mantissa;
    if (e != std::string::npos) {
      out_ += 'E';
      out_ += text.substr(e + 1);
    }
    out_ += "\r\n";
  }
  void Point(int code, const TAcadPoint& p) {
    // The y and z codes are the x code plus 10 and plus 20, as with groups 10, 20 and 30.
    Real(code, static_cast<double>(p.x));
    Real(code + 10, static_cast<double>(p.y));
    Real(code + 20, static_cast<double>(p.z));
  }
  void Handle(int code, EntityHandle h) {
    char buf[32];
    // Handles are written as upper-case hexadecimal with no leading zeros: 0x100 gives "100".
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    Str(code, buf);
  }
  std::string Take() { return std::move(out_); }

 private:
  // Code page 932; characters it lacks as \U+XXXX, control characters in caret form (^J),
  // so that no value can break the line structure.
  std::string Encode(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
      // Walks the text one UTF-8 character at a time; c.length bytes are copied or converted.
      const Utf8Char c = NextUtf8Char(utf8.substr(i));
      const std::string_view ch = utf8.substr(i, c.length);
      i += c.length;
      // A control character becomes a caret followed by the character 0x40 higher, so a line feed
      // (0x0A) gives "^J". A caret itself is written as "^ " so it cannot be read as the start of
      // such a pair.
      if (c.code < 0x20) {
        out += '^';
        out += static_cast<char>(c.code + 0x40);
      } else if (c.code == '^') {
        out += "^ ";
      } else if (c.code < 0x80) {
        out += ch;
      } else if (const ConvertedText converted = converter_.FromUtf8(ch); converted.replaced == 0) {
        out += converted.text;
      } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c.code));
        out += buf;
      }
    }
    return out;
  }

  int precision_;
  std::string out_;
  Cp932Converter converter_;
};

class Dxf2000Writer {
 public:
  // Handles given out start at the drawing's next free handle, so they come after every entity
  // handle already in the drawing.
  Dxf2000Writer(const CadDrawing& drawing, int precision)
      : d_(drawing), precision_(precision), out_(precision), next_(drawing.NextHandle()) {}

  std::string Write(const std::vector<EntityHandle>& handles) {
    // Handles not found in the drawing are skipped. Blocks and line types are collected first
    // because the tables need them, and block record handles are taken before any table so that
    // the BLOCK_RECORD table and the BLOCKS section agree. The sections then follow in file order,
    // and each entity keeps its own drawing handle.
    std::vector<const CadEntity*> entities;
    for (const EntityHandle h : handles) {
      if (const CadEntity* e = d_.Find(h)) entities.push_back(e);
    }
    CollectBlocks(entities);
    CollectLtypes(entities);
    for (std::size_t i = 0; i < blocks_.size(); ++i) blockRecords_.push_back(next_++);
    out_.Str(0, "SECTION");
    out_.Str(2, "CLASSES");
    out_.Str(0, "ENDSEC");
    Tables();
    Blocks();
    out_.Str(0, "SECTION");
    out_.Str(2, "ENTITIES");
    for (const CadEntity* e : entities) Entity(*e, e->handle, kModelSpaceRecord);
    out_.Str(0, "ENDSEC");
    Objects();
    out_.Str(0, "EOF");
    // The header comes last: $HANDSEED is known only when every handle is given out.
    return Header(entities) + out_.Take();
  }

 private:
  void CollectBlocks(const std::vector<const CadEntity*>& entities) {
    // A depth-first walk through INSERTs that includes nested blocks. Each block is added once,
    // and block names with no definition are skipped.
    std::vector<const CadEntity*> todo = entities;
    while (!todo.empty()) {
      const CadEntity* e = todo.back();
      todo.pop_back();
      const auto* insert = std::get_if<CadInsert>(&e->geometry);
      const CadBlock* block = insert ? d_.FindBlock(insert->block) : nullptr;
      if (block == nullptr || std::find(blocks_.begin(), blocks_.end(), block) != blocks_.end()) {
        continue;
      }
      blocks_.push_back(block);
      for (const CadEntity& inner : block->entities) todo.push_back(&inner);
    }
  }

  void CollectLtypes(const std::vector<const CadEntity*>& entities) {
    // CONTINUOUS is always present. Every layer's line type is taken, plus each entity's own
    // unless it is by-layer or by-block; the std::set keeps the names unique and sorted.
    std::set<std::string> names = {"CONTINUOUS"};
    for (const CadLayer& l : d_.Layers()) names.insert(AsciiUpper(l.ltype));
    const auto take = [&](const CadEntity& e) {
      if (!SameName(e.ltype, "BYLAYER") && !SameName(e.ltype, "BYBLOCK"))
        names.insert(AsciiUpper(e.ltype));
    };
    for (const CadEntity* e : entities) take(*e);
    for (const CadBlock* b : blocks_) {
      for (const CadEntity& e : b->entities) take(e);
    }
    ltypes_.assign(names.begin(), names.end());
  }

  std::string Header(const std::vector<const CadEntity*>& entities) {
    // The extents start at the first outline point; with no points, both corners stay at the
    // origin.
    TAcadPoint lo{0, 0, 0};
    TAcadPoint hi{0, 0, 0};
    bool any = false;
    for (const CadEntity* e : entities) {
      for (const CadOutline& o : EntityOutlines(d_, *e)) {
        for (const TAcadPoint& p : o.points) {
          if (!any) lo = hi = p;
          any = true;
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
      }
    }
    DxfText header(precision_);
    header.Str(0, "SECTION");
    header.Str(2, "HEADER");
    header.Str(9, "$ACADVER");
    header.Str(1, "AC1015");
    header.Str(9, "$ACADMAINTVER");
    header.Int(70, 6);
    header.Str(9, "$DWGCODEPAGE");
    header.Str(3, "ANSI_932");
    header.Str(9, "$INSBASE");
    header.Point(10, {});
    header.Str(9, "$EXTMIN");
    header.Point(10, lo);
    header.Str(9, "$EXTMAX");
    header.Point(10, hi);
    header.Str(9, "$HANDSEED");
    // $HANDSEED is next_ after every handle has been given out, so it is above all of them.
    header.Handle(5, next_);
    header.Str(0, "ENDSEC");
    return header.Take();
  }

  void TableStart(std::string_view name, EntityHandle handle, int count) {
    out_.Str(0, "TABLE");
    out_.Str(2, name);
    out_.Handle(5, handle);
    // Tables have owner 0.
    out_.Handle(330, 0);
    out_.Str(100, "AcDbSymbolTable");
    out_.Int(70, count);
  }

  void RecordStart(std::string_view type, EntityHandle handle, EntityHandle table,
                   std::string_view subclass, int handleCode = 5) {
    out_.Str(0, type);
    // Group 5 by default; the DIMSTYLE record passes 105.
    out_.Handle(handleCode, handle);
    out_.Handle(330, table);
    out_.Str(100, "AcDbSymbolTableRecord");
    out_.Str(100, subclass);
  }

  void Tables() {
    out_.Str(0, "SECTION");
    out_.Str(2, "TABLES");

    TableStart("VPORT", kVportTable, 1);
    RecordStart("VPORT", kActiveVport, kVportTable, "AcDbViewportTableRecord");
    out_.Str(2, "*ACTIVE");
    out_.Int(70, 0);
    out_.Real(10, 0);
    out_.Real(20, 0);
    out_.Real(11, 1);
    out_.Real(21, 1);
    out_.Real(12, 0);
    out_.Real(22, 0);
    out_.Real(40, 1000);
    out_.Real(41, 1.5);
    out_.Str(0, "ENDTAB");

    // Two more records than the collected names, because ByBlock and ByLayer come first.
    TableStart("LTYPE", kLtypeTable, static_cast<int>(ltypes_.size() + 2));
    Ltype(next_++, "ByBlock", "", {});
    Ltype(next_++, "ByLayer", "", {});
    for (const std::string& name : ltypes_) {
      const auto& known = KnownLtypes();
      const auto it = std::find_if(known.begin(), known.end(),
                                   [&](const LtypeDefinition& l) { return l.name == name; });
      // CONTINUOUS is written with the spelling "Continuous". A name with no known definition gets
      // an empty description and no pattern.
      const bool continuous = name == "CONTINUOUS";
      // A line type the simulated CAD has no definition for is written as a solid line.
      Ltype(next_++, continuous ? "Continuous" : name, it != known.end() ? it->description : "",
            it != known.end() ? it->pattern : std::vector<double>{});
    }
    out_.Str(0, "ENDTAB");

    TableStart("LAYER", kLayerTable, static_cast<int>(d_.Layers().size()));
    for (const CadLayer& layer : d_.Layers()) {
      // Each layer record takes a fresh handle.
      RecordStart("LAYER", next_++, kLayerTable, "AcDbLayerTableRecord");
      out_.Str(2, layer.name);
      out_.Int(70, 0);
      // An off layer is written with its colour negated, which the reader turns back into the
      // colour and off.
      out_.Int(62, layer.on ? layer.color : -layer.color);
      out_.Str(6, SameName(layer.ltype, "CONTINUOUS") ? "Continuous" : layer.ltype);
    }
    out_.Str(0, "ENDTAB");

    TableStart("STYLE", kStyleTable, 1);
    RecordStart("STYLE", kStandardStyle, kStyleTable, "AcDbTextStyleTableRecord");
    out_.Str(2, "Standard");
    out_.Int(70, 0);
    out_.Real(40, 0);
    out_.Real(41, 1);
    out_.Real(50, 0);
    out_.Int(71, 0);
    out_.Real(42, 2.5);
    out_.Str(3, "txt");
    out_.Str(4, "");
    out_.Str(0, "ENDTAB");

    TableStart("VIEW", kViewTable, 0);
    out_.Str(0, "ENDTAB");
    TableStart("UCS", kUcsTable, 0);
    out_.Str(0, "ENDTAB");

    TableStart("APPID", kAppidTable, 1);
    RecordStart("APPID", kAcadAppid, kAppidTable, "AcDbRegAppTableRecord");
    out_.Str(2, "ACAD");
    out_.Int(70, 0);
    out_.Str(0, "ENDTAB");

    TableStart("DIMSTYLE", kDimstyleTable, 1);
    // The DIMSTYLE table carries its own subclass marker, and its record's handle goes in group
    // 105.
    out_.Str(100, "AcDbDimStyleTable");
    RecordStart("DIMSTYLE", kStandardDimstyle, kDimstyleTable, "AcDbDimStyleTableRecord", 105);
    out_.Str(2, "Standard");
    out_.Int(70, 0);
    out_.Str(0, "ENDTAB");

    // The model space and paper space records come first, then one record per collected block,
    // using the handles taken in Write.
    TableStart("BLOCK_RECORD", kBlockRecordTable, static_cast<int>(blocks_.size() + 2));
    RecordStart("BLOCK_RECORD", kModelSpaceRecord, kBlockRecordTable, "AcDbBlockTableRecord");
    out_.Str(2, "*Model_Space");
    RecordStart("BLOCK_RECORD", kPaperSpaceRecord, kBlockRecordTable, "AcDbBlockTableRecord");
    out_.Str(2, "*Paper_Space");
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      RecordStart("BLOCK_RECORD", blockRecords_[i], kBlockRecordTable, "AcDbBlockTableRecord");
      out_.Str(2, blocks_[i]->name);
    }
    out_.Str(0, "ENDTAB");
    out_.Str(0, "ENDSEC");
  }

  void Ltype(EntityHandle h, std::string_view name, std::string_view description,
             const std::vector<double>& pattern) {
    RecordStart("LTYPE", h, kLtypeTable, "AcDbLinetypeTableRecord");
    out_.Str(2, name);
    out_.Int(70, 0);
    out_.Str(3, description);
    out_.Int(72, 65);
    out_.Int(73, static_cast<int>(pattern.size()));
    double total = 0;
    // Group 40 is the pattern's total length, the sum of the absolute element lengths: HIDDEN
    // gives 6.35 + 3.175 = 9.525.
    for (const double p : pattern) total += p < 0 ? -p : p;
    out_.Real(40, total);
    for (const double p : pattern) {
      out_.Real(49, p);
      out_.Int(74, 0);
    }
  }

  void Block(std::string_view name, EntityHandle record, EntityHandle begin, EntityHandle end,
             const TAcadPoint& base, bool paper, const std::vector<CadEntity>* entities) {
    // A null entity list writes an empty block, and paper marks the block's begin and end with
    // group 67 = 1. Each entity inside gets a fresh handle and has the block record as its owner.
    out_.Str(0, "BLOCK");
    out_.Handle(5, begin);
    out_.Handle(330, record);
    out_.Str(100, "AcDbEntity");
    if (paper) out_.Int(67, 1);
    out_.Str(8, "0");
    out_.Str(100, "AcDbBlockBegin");
    out_.Str(2, name);
    out_.Int(70, 0);
    out_.Point(10, base);
    out_.Str(3, name);
    out_.Str(1, "");
    if (entities != nullptr) {
      for (const CadEntity& e : *entities) Entity(e, next_++, record);
    }
    out_.Str(0, "ENDBLK");
    out_.Handle(5, end);
    out_.Handle(330, record);
    out_.Str(100, "AcDbEntity");
    if (paper) out_.Int(67, 1);
    out_.Str(8, "0");
    out_.Str(100, "AcDbBlockEnd");
  }

  void Blocks() {
    out_.Str(0, "SECTION");
    out_.Str(2, "BLOCKS");
    Block("*Model_Space", kModelSpaceRecord, kModelSpaceBlock, kModelSpaceEnd, {}, false, nullptr);
    Block("*Paper_Space", kPaperSpaceRecord, kPaperSpaceBlock, kPaperSpaceEnd, {}, true, nullptr);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      // The begin and end handles are taken before the block's entities take theirs.
      const EntityHandle begin = next_++;
      const EntityHandle end = next_++;
      Block(blocks_[i]->name, blockRecords_[i], begin, end, blocks_[i]->base, false,
            &blocks_[i]->entities);
    }
    out_.Str(0, "ENDSEC");
  }

  void EntityStart(const CadEntity& e, std::string_view type, EntityHandle h, EntityHandle owner) {
    out_.Str(0, type);
    out_.Handle(5, h);
    out_.Handle(330, owner);
    out_.Str(100, "AcDbEntity");
    out_.Str(8, e.layer);
    // The line type is written only when it is not by-layer, and the colour only when it is not
    // by-layer.
    if (!SameName(e.ltype, "BYLAYER")) out_.Str(6, e.ltype);
    if (e.color != kColorByLayer) out_.Int(62, e.color);
  }

  void Thickness(const CadEntity& e) {
    if (e.thickness != 0) out_.Real(39, e.thickness);
  }

  void Extrusion(const CadEntity& e) {
    // The extrusion is written only when it differs from (0, 0, 1).
    if (e.extrusion.x != 0 || e.extrusion.y != 0 || e.extrusion.z != 1)
      out_.Point(210, e.extrusion);
  }

  void Entity(const CadEntity& e, EntityHandle h, EntityHandle owner) {
    // Dispatches to the Geometry overload for the alternative the variant holds.
    std::visit([&](const auto& g) { Geometry(e, g, h, owner); }, e.geometry);
  }

  void Geometry(const CadEntity& e, const CadLine& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "LINE", h, owner);
    out_.Str(100, "AcDbLine");
    Thickness(e);
    out_.Point(10, g.start);
    out_.Point(11, g.end);
    Extrusion(e);
  }

  void Geometry(const CadEntity& e, const CadCircle& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "CIRCLE", h, owner);
    out_.Str(100, "AcDbCircle");
    Thickness(e);
    out_.Point(10, g.center);
    out_.Real(40, g.radius);
    Extrusion(e);
  }

  void Geometry(const CadEntity& e, const CadArc& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "ARC", h, owner);
    out_.Str(100, "AcDbCircle");
    Thickness(e);
    out_.Point(10, g.center);
    out_.Real(40, g.radius);
    Extrusion(e);
    out_.Str(100, "AcDbArc");
    out_.Real(50, g.startDegrees);
    out_.Real(51, g.endDegrees);
  }

  void Geometry(const CadEntity& e, const CadPolyline& g, EntityHandle h, EntityHandle owner) {
    // Lightweight 2-D polylines go out as LWPOLYLINE, with x and y for each vertex and a bulge
    // only when it is non-zero; the elevation is written only when non-zero.
    if (g.lightweight && !g.is3d) {
      EntityStart(e, "LWPOLYLINE", h, owner);
      out_.Str(100, "AcDbPolyline");
      out_.Int(90, static_cast<long long>(g.vertices.size()));
      out_.Int(70, g.closed ? 1 : 0);
      if (g.elevation != 0) out_.Real(38, g.elevation);
      Thickness(e);
      for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        out_.Real(10, static_cast<double>(g.vertices[i].x));
        out_.Real(20, static_cast<double>(g.vertices[i].y));
        if (i < g.bulges.size() && g.bulges[i] != 0) out_.Real(42, g.bulges[i]);
      }
      Extrusion(e);
      return;
    }
    // Any other polyline is written as POLYLINE with its VERTEX records and a SEQEND, each taking
    // a fresh handle and owned by the polyline. A 2-D polyline carries its elevation as the z of
    // group 10. In group 70, flag 1 means closed and 8 means 3-D, and 3-D vertices carry 32.
    EntityStart(e, "POLYLINE", h, owner);
    out_.Str(100, g.is3d ? "AcDb3dPolyline" : "AcDb2dPolyline");
    out_.Int(66, 1);
    out_.Point(10, {0, 0, g.is3d ? 0 : g.elevation});
    Thickness(e);
    out_.Int(70, (g.closed ? 1 : 0) | (g.is3d ? 8 : 0));
    Extrusion(e);
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
      out_.Str(0, "VERTEX");
      out_.Handle(5, next_++);
      out_.Handle(330, h);
      out_.Str(100, "AcDbEntity");
      out_.Str(8, e.layer);
      out_.Str(100, "AcDbVertex");
      out_.Str(100, g.is3d ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
      out_.Point(10, g.vertices[i]);
      if (i < g.bulges.size() && g.bulges[i] != 0) out_.Real(42, g.bulges[i]);
      out_.Int(70, g.is3d ? 32 : 0);
    }
    out_.Str(0, "SEQEND");
    out_.Handle(5, next_++);
    out_.Handle(330, h);
    out_.Str(100, "AcDbEntity");
    out_.Str(8, e.layer);
  }

  void Geometry(const CadEntity& e, const CadText& g, EntityHandle h, EntityHandle owner) {
    if (g.mtext) {
      EntityStart(e, "MTEXT", h, owner);
      out_.Str(100, "AcDbMText");
      out_.Point(10, g.position);
      out_.Real(40, g.height);
      out_.Real(41, 0);
      out_.Int(71, 1);
      out_.Int(72, 1);
      // Long texts go in pieces of 250 bytes, the last one in group 1.
      std::string_view rest = g.text;
      // Full pieces go in group 3 and the remainder in group 1. The cut backs off UTF-8
      // continuation bytes so that no character is split: a three-byte character starting at byte
      // 249 makes the piece 249 bytes long. The limit counts UTF-8 bytes, before encoding.
      while (rest.size() > kMtextPiece) {
        std::size_t cut = kMtextPiece;
        while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
        out_.Str(3, rest.substr(0, cut));
        rest.remove_prefix(cut);
      }
      out_.Str(1, rest);
      out_.Str(7, "Standard");
      if (g.rotationDegrees != 0) out_.Real(50, g.rotationDegrees);
      return;
    }
    EntityStart(e, "TEXT", h, owner);
    out_.Str(100, "AcDbText");
    Thickness(e);
    out_.Point(10, g.position);
    out_.Real(40, g.height);
    out_.Str(1, g.text);
    if (g.rotationDegrees != 0) out_.Real(50, g.rotationDegrees);
    if (g.widthFactor != 1) out_.Real(41, g.widthFactor);
    out_.Str(7, "Standard");
    if (g.horizontal != 0) out_.Int(72, g.horizontal);
    // The alignment point 11 is written only when either justification is non-zero. Group 73
    // follows a second AcDbText marker.
    if (g.horizontal != 0 || g.vertical != 0) out_.Point(11, g.alignment);
    Extrusion(e);
    out_.Str(100, "AcDbText");
    if (g.vertical != 0) out_.Int(73, g.vertical);
  }

  void Geometry(const CadEntity& e, const CadEllipse& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "ELLIPSE", h, owner);
    out_.Str(100, "AcDbEllipse");
    out_.Point(10, g.center);
    out_.Point(11, g.majorAxis);
    Extrusion(e);
    out_.Real(40, g.ratio);
    out_.Real(41, g.startParameter);
    out_.Real(42, g.endParameter);
  }

  void Geometry(const CadEntity& e, const CadInsert& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "INSERT", h, owner);
    out_.Str(100, "AcDbBlockReference");
    out_.Str(2, g.block);
    out_.Point(10, g.position);
    if (g.scale.x != 1) out_.Real(41, static_cast<double>(g.scale.x));
    if (g.scale.y != 1) out_.Real(42, static_cast<double>(g.scale.y));
    if (g.scale.z != 1) out_.Real(43, static_cast<double>(g.scale.z));
    if (g.rotationDegrees != 0) out_.Real(50, g.rotationDegrees);
    Extrusion(e);
  }

  void Geometry(const CadEntity& e, const CadFace& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "3DFACE", h, owner);
    out_.Str(100, "AcDbFace");
    // The corners go in groups 10 to 13.
    for (int k = 0; k < 4; ++k) out_.Point(10 + k, g.corners[static_cast<std::size_t>(k)]);
  }

  void Geometry(const CadEntity& e, const CadPoint& g, EntityHandle h, EntityHandle owner) {
    EntityStart(e, "POINT", h, owner);
    out_.Str(100, "AcDbPoint");
    Thickness(e);
    out_.Point(10, g.position);
    Extrusion(e);
  }

  void Objects() {
    out_.Str(0, "SECTION");
    out_.Str(2, "OBJECTS");
    // A root dictionary holding the ACAD_GROUP dictionary, whose owner is the root.
    out_.Str(0, "DICTIONARY");
    out_.Handle(5, kRootDictionary);
    out_.Handle(330, 0);
    out_.Str(100, "AcDbDictionary");
    out_.Int(281, 1);
    out_.Str(3, "ACAD_GROUP");
    out_.Handle(350, kGroupDictionary);
    out_.Str(0, "DICTIONARY");
    out_.Handle(5, kGroupDictionary);
    out_.Handle(330, kRootDictionary);
    out_.Str(100, "AcDbDictionary");
    out_.Int(281, 1);
    out_.Str(0, "ENDSEC");
  }

  static constexpr std::size_t kMtextPiece = 250;

  const CadDrawing& d_;
  int precision_;
  DxfText out_;
  EntityHandle next_;
  std::vector<const CadBlock*> blocks_;
  std::vector<EntityHandle> blockRecords_;
  std::vector<std::string> ltypes_;
};

}  // namespace

std::string WriteDxf2000(const CadDrawing& drawing, const std::vector<EntityHandle>& entities,
                         int precision) {
  return Dxf2000Writer(drawing, precision).Write(entities);
}

bool WriteDxf2000File(const std::filesystem::path& file, const CadDrawing& drawing,
                      const std::vector<EntityHandle>& entities, int precision) {
  const std::string text = WriteDxf2000(drawing, entities, precision);
  // Binary mode keeps the CR LF line ends as they were written.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // True when opening, writing and closing all succeeded.
  return static_cast<bool>(out);
}

}  // namespace zole
