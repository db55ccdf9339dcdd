/*
 * Reads a DXF text file into the entity tables of a DxfDrawing. LineReader cuts the input into
 * lines through one buffer. ReadDxf takes those lines two at a time, as a group code and its
 * value, and feeds each pair to DxfParser. DxfParser tracks the section, table and block being
 * read and keeps one open record that later pairs fill. Each code-0 pair ends that record,
 * resolving by-layer colours and decoding text, before starting the next. Values are decoded as
 * UTF-8 or code page 932 according to the $ACADVER read from the header, and the result reports
 * whether the file was whole, cut short or malformed.
 */
#include "dxf/reader.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <istream>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "dxf/codepage.h"
#include "dxf/names.h"
#include "dxf/real_number.h"
#include "dxf/unicode.h"
#include "geometry/number_text.h"

namespace zole {

namespace {

// Lines of a stream without their line ends (LF, CR LF or a lone CR), read through a buffer.
class LineReader {
 public:
  // Keeps a reference to the stream, so the stream must outlive the reader; the buffer is
  // allocated once and refilled in place.
  explicit LineReader(std::istream& in) : in_(in), buffer_(kBufferSize) {}

  // False at the end of the input. The view stays valid until the next call.
  bool Next(std::string_view& line) {
    // carry_ gathers a line that runs across buffer refills; clearing it here is why a view
    // returned by the previous call, which may point into carry_ or into the buffer, dies with
    // this call.
    carry_.clear();
    bool started = false;
    for (;;) {
      // At the end of input a line still being gathered is returned without a line end; if none
      // was started there is no line, so input ending in a line end gives no extra empty line.
      if (pos_ == end_ && !Fill()) {
        if (!started) return false;
        line = carry_;
        return true;
      }
      // A CR ended the previous line; an LF right after it, even as the first byte of a new fill,
      // completes a CR LF end and is dropped, so "A\r\nB" gives "A" and "B" with no empty line
      // between them.
      if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (buffer_[pos_] == '\n') {
          ++pos_;
          continue;
        }
      }
      const char* begin = buffer_.data() + pos_;
      const char* stop = buffer_.data() + end_;
      const char* eol = std::find_if(begin, stop, [](char c) { return c == '\n' || c == '\r'; });
      // No line end in the rest of the buffer: the piece is kept in carry_ and the loop refills,
      // so the rest of the line is joined from the next chunk.
      if (eol == stop) {
        carry_.append(begin, stop);
        pos_ = end_;
        started = true;
        continue;
      }
      // pos_ moves past the end character; a CR is remembered so that a following LF is skipped at
      // the next step.
      pos_ = static_cast<std::size_t>(eol - buffer_.data()) + 1;
      skipLineFeed_ = *eol == '\r';
      // A line lying wholly in the buffer is returned as a view into it without copying.
      if (carry_.empty()) {
        line = std::string_view(begin, static_cast<std::size_t>(eol - begin));
      } else {
        carry_.append(begin, eol);
        line = carry_;
      }
      return true;
    }
  }

  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  // Returns false at the end of input or after a failure. A short last read still yields its
  // bytes, and the stream's end-of-file state then makes the next call return false. Only a bad()
  // stream counts as failed, so reaching the end of the file is not reported as an error.
  bool Fill() {
    if (failed_ || !in_) return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (in_.bad()) failed_ = true;
    pos_ = 0;
    end_ = static_cast<std::size_t>(in_.gcount());
    return end_ > 0;
  }

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::string carry_;
  bool skipLineFeed_ = false;
  bool failed_ = false;
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Also true for an empty line.
bool IsBlankLine(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The record being filled by the pairs after its code-0 pair.
struct LwpRecord {
  TLwpBlk* polyline;
  std::vector<TLwpEle>* vertices;
  bool hasVertex = false;
};
// A POLYLINE header; its vertices arrive later as VERTEX records.
struct PolylineHeader {
  TLwpBlk* polyline;
};
// One VERTEX record of the open POLYLINE, carrying the header's ihand.
struct VertexRecord {
  std::vector<TLwpEle>* vertices;
  std::int32_t ihand;
  bool hasVertex = false;
};
// Holds the table rather than the record because ending the record may remove it from the table.
struct TextRecord {
  std::vector<TTextBlk>* table;
};
using Record = std::variant<std::monostate, TLayer*, TViewTbl*, TBlockBlk*, TAcadLineBlk*,
                            TCircleBlk*, TArcBlk*, LwpRecord, PolylineHeader, VertexRecord,
                            TextRecord, TInsertBlk*, TFaceBlk*, TEllipseBlk*, TPointEnt*>;

// Combines lambdas into one visitor for the std::visit in EndRecord.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// True for the x, y and z groups of up to four points: 10–13, 20–23 and 30–33. For example 22
// gives true, while 14 and 39 (thickness) give false.
bool IsCoordinateCode(long long code) { return code >= 10 && code <= 39 && code % 10 <= 3; }

// The section, table and record state of one read; fed one pair at a time.
class DxfParser {
 public:
  // Writes into the caller's drawing, which must outlive the parser.
  explicit DxfParser(DxfDrawing& drawing) : d_(drawing) {}

  // False when a value that must be a number is not one.
  bool Pair(long long code, std::string_view value) {
    // ok_ is cleared by a Set that cannot parse its value. The order of the tests matters: code 0
    // always ends the open record, a group 2 right after SECTION or TABLE names it, and every
    // header pair goes to Header before any record sees it.
    ok_ = true;
    if (code == 0) {
      Zero(value);
    } else if (pendingSection_ && code == 2) {
      pendingSection_ = false;
      section_ = SectionNamed(value);
    } else if (section_ == Section::Header) {
      Header(code, value);
    } else if (pendingTable_ && code == 2) {
      pendingTable_ = false;
      // Only LAYER and VIEW tables are read; records of other tables start no record, so their
      // pairs land in the monostate and are dropped.
      table_ = value == "LAYER" ? Table::Layer : value == "VIEW" ? Table::View : Table::Other;
    } else {
      // Picks the Fill overload for the open record's type; with no open record (monostate) the
      // pair is ignored.
      std::visit([&](auto& record) { Fill(record, code, value); }, record_);
    }
    return ok_;
  }

  // Ends the record still open at the end of the input or at a bad pair.
  void Finish() {
    // Ending the last record resolves its colour or decodes its text; an empty layer table gets
    // layer "0", so every read ends with at least one layer.
    EndRecord();
    if (d_.DxfLayers.empty()) d_.DxfLayers.push_back(DefaultLayer("0"));
  }

  // A value as UTF-8, with the CAD's \U+XXXX escapes decoded (a layer 計画建物 written by a
  // program whose code page lacks it is still that layer).
  std::string Text(std::string_view raw) {
    // utf8_ is set only once the header's version is known, so values before it are read as code
    // page 932. The counts of replaced characters are dropped.
    return DecodeUnicodeEscapes(utf8_ ? SanitizeUtf8(raw).text : converter_.ToUtf8(raw).text);
  }

  // Between (0, SECTION) and its (0, ENDSEC).
  bool InSection() const { return pendingSection_ || section_ != Section::None; }
  int SectionsClosed() const { return sectionsClosed_; }

 private:
  enum class Section { None, Header, Tables, Blocks, Entities, Other };
  enum class Table { None, Layer, View, Other };
  struct OpenPolyline {
    std::vector<TLwpEle>* vertices;
    std::int32_t ihand;
  };

  // Names match exactly and with case; any other section becomes Other and its pairs go nowhere.
  static Section SectionNamed(std::string_view name) {
    if (name == "HEADER") return Section::Header;
    if (name == "TABLES") return Section::Tables;
    if (name == "BLOCKS") return Section::Blocks;
    if (name == "ENTITIES") return Section::Entities;
    return Section::Other;
  }

  void Zero(std::string_view value) {
    // Every code-0 pair closes the open record first, so a record's pairs are exactly those up to
    // the next code 0.
    EndRecord();
    pendingSection_ = false;
    pendingTable_ = false;
    // SECTION and ENDSEC reset all nesting state, so a missing ENDTAB, ENDBLK or SEQEND cannot
    // carry into the next section. ENDSEC is counted only when a section was open: a stray ENDSEC,
    // or one right after SECTION before its name, is not.
    if (value == "SECTION" || value == "ENDSEC") {
      if (value == "ENDSEC" && section_ != Section::None) ++sectionsClosed_;
      pendingSection_ = value == "SECTION";
      section_ = Section::None;
      table_ = Table::None;
      inBlockBody_ = false;
      polyline_.reset();
      return;
    }
    switch (section_) {
      case Section::Tables:
        if (value == "TABLE") {
          pendingTable_ = true;
          table_ = Table::None;
        } else if (value == "ENDTAB") {
          table_ = Table::None;
        } else if (table_ == Table::Layer && value == "LAYER") {
          // A LAYER record starts from the defaults (colour 7, CONTINUOUS, visible) and gets its
          // name from group 2.
          d_.DxfLayers.push_back(DefaultLayer(""));
          record_ = &d_.DxfLayers.back();
        } else if (table_ == Table::View && value == "VIEW") {
          d_.DxfViews.emplace_back();
          record_ = &d_.DxfViews.back();
        }
        break;
      case Section::Blocks:
        if (value == "BLOCK") {
          d_.DxfBlocks.emplace_back();
          record_ = &d_.DxfBlocks.back();
          // blockName_ is filled from this record's group 2 and copied into the entities of the
          // body; entities in the BLOCKS section outside BLOCK...ENDBLK are not read.
          blockName_.clear();
          inBlockBody_ = true;
          polyline_.reset();
        } else if (value == "ENDBLK") {
          inBlockBody_ = false;
          polyline_.reset();
        } else if (inBlockBody_) {
          StartEntity(value, true);
        }
        break;
      case Section::Entities:
        StartEntity(value, false);
        break;
      default:
        break;
    }
  }

  void Header(long long code, std::string_view value) {
    // Only the first value after (9, $ACADVER) counts; once it is known the rest of the header is
    // skipped. The version text itself is decoded while utf8_ is still false.
    if (versionKnown_) return;
    if (code == 9) {
      if (value == "$ACADVER") versionAnnounced_ = true;
    } else if (code == 1 && versionAnnounced_) {
      d_.version = Text(value);
      versionKnown_ = true;
      // Compares as text: "AC1024" gives UTF-8, "AC1018" gives code page 932.
      utf8_ = TextEncodingOf(value) == DxfTextEncoding::Utf8;
    }
  }

  void StartEntity(std::string_view name, bool inBlock) {
    // While a POLYLINE is open, VERTEX records attach to it; any other entity closes it, and a
    // SEQEND is consumed without starting a record.
    if (polyline_) {
      if (name == "VERTEX") {
        record_ = VertexRecord{polyline_->vertices, polyline_->ihand};
        return;
      }
      polyline_.reset();
      if (name == "SEQEND") return;
    }
    if (name == "LINE") {
      record_ = Append(inBlock ? d_.DxfBlockLines : d_.DxfLines, inBlock);
    } else if (name == "CIRCLE") {
      record_ = Append(inBlock ? d_.DxfBlockCircles : d_.DxfCircles, inBlock);
    } else if (name == "ARC") {
      record_ = Append(inBlock ? d_.DxfBlockArcs : d_.DxfArcs, inBlock);
    } else if (name == "LWPOLYLINE" || name == "POLYLINE") {
      auto& polylines = inBlock ? d_.DxfBlockPolylines : d_.DxfPolylines;
      auto& vertices = inBlock ? d_.DxfBlockVertices : d_.DxfVertices;
      TLwpBlk* polyline = Append(polylines, inBlock);
      // ihand is the header's index in its own table, so the third polyline in DxfPolylines gets
      // 2; vertices find their header by this number, and ENTITIES and blocks are numbered apart.
      polyline->ihand = static_cast<std::int32_t>(polylines.size() - 1);
      if (name == "POLYLINE") {
        // POLYLINE vertices come as separate VERTEX records, while LWPOLYLINE carries them as
        // repeated groups inside its own record.
        record_ = PolylineHeader{polyline};
        polyline_ = OpenPolyline{&vertices, polyline->ihand};
      } else {
        record_ = LwpRecord{polyline, &vertices};
      }
    } else if (name == "TEXT" || name == "ATTRIB" || name == "MTEXT") {
      auto& texts = inBlock ? d_.DxfBlockTexts : d_.DxfTexts;
      Append(texts, inBlock)->mtflag = name == "MTEXT";
      // rawText_ collects groups 1 and 3 until the record ends.
      rawText_.clear();
      record_ = TextRecord{&texts};
    } else if (name == "INSERT") {
      record_ = Append(inBlock ? d_.DxfBlockInserts : d_.DxfInserts, inBlock);
    } else if (name == "3DFACE" && !inBlock) {
      record_ = Append(d_.DxfFaces, inBlock);
    } else if (name == "ELLIPSE") {
      record_ = Append(inBlock ? d_.DxfBlockEllipses : d_.DxfEllipses, inBlock);
    } else if (name == "POINT") {
      // Points from blocks and from ENTITIES share one table; TPointEnt has no bname, so the block
      // a point came from is not kept.
      record_ = Append(d_.DxfPoints, inBlock);
    }
  }

  // A new record with the DXF defaults of its entity type.
  template <class T>
  T* Append(std::vector<T>& table, bool inBlock) {
    // The defaults are built once per record type and copied into each new record.
    static const T defaults = EntityDefaults<T>();
    T& r = table.emplace_back(defaults);
    // Only types with bname get it, and only inside a block; records in ENTITIES keep it empty.
    if constexpr (requires { r.bname; }) {
      if (inBlock) r.bname = blockName_;
    }
    return &r;
  }

  template <class T>
  static T EntityDefaults() {
    T r;
    if constexpr (!std::is_same_v<T, TTextBlk>) r.layer = "0";  // texts have no default layer
    if constexpr (requires { r.ltype; }) r.ltype = "BYLAYER";
    if constexpr (requires { r.color; }) r.color = kColorByLayer;
    if constexpr (requires { r.code210; }) r.code210 = TAcadPoint{0, 0, 1};
    if constexpr (std::is_same_v<T, TInsertBlk>) r.scale = TAcadPoint{1, 1, 1};
    if constexpr (std::is_same_v<T, TTextBlk>) r.code41 = 1.0;
    if constexpr (std::is_same_v<T, TFaceBlk>) r.count = 3;
    return r;
  }

  template <class T>
  void ResolveColor(T& r) {
    // Colour 256 (by layer) becomes the colour of the record's layer, looked up among the layers
    // read so far; an unknown layer is appended with colour 7. For example, a LINE on layer WALL
    // without group 62 takes 3 if WALL was read with colour 3. Colour 0 (by block) stays.
    if (r.color == kColorByLayer) r.color = GetLayerColor(d_, r.layer);
  }

  void EndRecord() {
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [](TLayer*) {},
                   [](TViewTbl*) {},
                   [](TBlockBlk*) {},
                   [](TPointEnt*) {},
                   [](VertexRecord&) {},
                   [&](LwpRecord& r) { ResolveColor(*r.polyline); },
                   [&](PolylineHeader& r) { ResolveColor(*r.polyline); },
                   [&](TextRecord& r) {
                     // Pieces are joined before decoding: a piece may end inside a character.
                     TTextBlk& text = r.table->back();
                     // Empty texts are removed, so the text tables hold only texts with content; a
                     // kept text has its colour resolved like the other entities.
                     text.str = Text(rawText_);
                     if (text.str.empty()) {
                       r.table->pop_back();
                     } else {
                       ResolveColor(text);
                     }
                   },
                   [&](auto* r) { ResolveColor(*r); },
               },
               record_);
    // Pairs after this point and before the next code 0 are dropped.
    record_ = std::monostate{};
  }

  // The Set overloads leave the target alone when the value does not parse.
  void Set(long double& target, std::string_view v) {
    if (const auto value = ParseDxfReal(v)) {
      target = *value;
    } else {
      ok_ = false;
    }
  }
  void Set(double& target, std::string_view v) {
    if (const auto value = ParseDxfReal(v)) {
      target = static_cast<double>(*value);
    } else {
      ok_ = false;
    }
  }
  // A value outside -32768 to 32767, for example 40000, fails like a value that is not a number:
  // ok_ is cleared and the read stops as malformed.
  void Set(SmallInt& target, std::string_view v) {
    const auto value = ParseInteger(v);
    if (value && *value >= INT16_MIN && *value <= INT16_MAX) {
      target = static_cast<SmallInt>(*value);
    } else {
      ok_ = false;
    }
  }

  // x, y or z of p when code is base, base + 10 or base + 20.
  bool Coordinate(TAcadPoint& p, long long base, long long code, std::string_view v) {
    if (code == base) {
      Set(p.x, v);
    } else if (code == base + 10) {
      Set(p.y, v);
    } else if (code == base + 20) {
      Set(p.z, v);
    } else {
      return false;
    }
    return true;
  }

  // Layer (8), line type (6) and colour (62), shared by most entities.
  template <class T>
  bool Common(T& r, long long code, std::string_view v) {
    switch (code) {
      case 8:
        r.layer = Text(v);
        return true;
      case 6:
        if constexpr (requires { r.ltype; }) {
          r.ltype = AsciiUpper(Text(v));
          return true;
        }
        return false;
      case 62:
        Set(r.color, v);
        return true;
      default:
        return false;
    }
  }

  void Fill(std::monostate, long long, std::string_view) {}

  // The layer record reads only its name, line type, colour and flags; other groups are ignored.
  void Fill(TLayer* r, long long code, std::string_view v) {
    switch (code) {
      case 2: r->Name = Text(v); break;
      case 6: r->ltype = AsciiUpper(Text(v)); break;
      case 62: Set(r->color, v); break;
      case 70: Set(r->code70, v); break;
      default: break;
    }
  }

  void Fill(TViewTbl* r, long long code, std::string_view v) {
    switch (code) {
      case 2: r->name = Text(v); break;
      case 10: Set(r->center.x, v); break;
      case 20: Set(r->center.y, v); break;
      case 40: Set(r->height, v); break;
      case 41: Set(r->width, v); break;
      case 70: Set(r->code70, v); break;
      default: break;
    }
  }

  // Group 2 also becomes blockName_, which the body's entities copy into bname.
  void Fill(TBlockBlk* r, long long code, std::string_view v) {
    switch (code) {
      case 2:
        r->name = Text(v);
        blockName_ = r->name;
        break;
      case 6: r->ltype = AsciiUpper(Text(v)); break;
      case 8: r->layer = Text(v); break;
      case 10: case 20: case 30: Coordinate(r->base, 10, code, v); break;
      default: break;
    }
  }

  void Fill(TAcadLineBlk* r, long long code, std::string_view v) {
    if (Common(*r, code, v)) return;
    switch (code) {
      case 10: case 20: case 30: Coordinate(r->st, 10, code, v); break;
      case 11: case 21: case 31: Coordinate(r->ed, 11, code, v); break;
      case 39: Set(r->thickness, v); break;
      case 210: case 220: case 230: Coordinate(r->code210, 210, code, v); break;
      default: break;
    }
  }

  void Fill(TCircleBlk* r, long long code, std::string_view v) {
    if (Common(*r, code, v)) return;
    switch (code) {
      case 10: case 20: case 30: Coordinate(r->center, 10, code, v); break;
      case 39: Set(r->thickness, v); break;
      case 40: Set(r->hankei, v); break;
      case 67: Set(r->code67, v); break;
      case 210: case 220: case 230: Coordinate(r->code210, 210, code, v); break;
      default: break;
    }
  }

  void Fill(TArcBlk* r, long long code, std::string_view v) {
    if (Common(*r, code, v)) return;
    switch (code) {
      case 10: case 20: case 30: Coordinate(r->center, 10, code, v); break;
      case 39: Set(r->thickness, v); break;
      case 40: Set(r->hankei, v); break;
      case 50: Set(r->st, v); break;
      case 51: Set(r->ed, v); break;
      case 67: Set(r->code67, v); break;
      case 210: case 220: case 230: Coordinate(r->code210, 210, code, v); break;
      default: break;
    }
  }

  // Groups of LWPOLYLINE and of the POLYLINE header alike.
  bool PolylineGroup(TLwpBlk& r, long long code, std::string_view v) {
    if (Common(r, code, v)) return true;
    switch (code) {
      case 38: Set(r.Koudo, v); return true;
      case 39: Set(r.thickness, v); return true;
      case 67: Set(r.code67, v); return true;
      case 70: Set(r.code70, v); return true;
      case 71: Set(r.code71, v); return true;
      case 72: Set(r.code72, v); return true;
      case 73: Set(r.code73, v); return true;
      case 74: Set(r.code74, v); return true;
      case 210: case 220: case 230: Coordinate(r.code210, 210, code, v); return true;
      default: return false;
    }
  }

  // 10 starts a vertex; 20, 30 and 42 fill the current one.
  void VertexGroup(std::vector<TLwpEle>& vertices, std::int32_t ihand, bool& hasVertex,
                   long long code, std::string_view v) {
    if (code == 10) {
      TLwpEle& vertex = vertices.emplace_back();
      vertex.ihand = ihand;
      Set(vertex.code10.x, v);
      hasVertex = true;
    } else if (hasVertex && (code == 20 || code == 30)) {
      Coordinate(vertices.back().code10, 10, code, v);
    } else if (hasVertex && code == 42) {
      Set(vertices.back().code42, v);
    }
  }

  void Fill(LwpRecord& r, long long code, std::string_view v) {
    if (PolylineGroup(*r.polyline, code, v)) return;
    // Each LWPOLYLINE vertex carries the header's ihand.
    VertexGroup(*r.vertices, r.polyline->ihand, r.hasVertex, code, v);
  }

  void Fill(PolylineHeader& r, long long code, std::string_view v) {
    // R12 and later keep a 2-D polyline's elevation in the z of the header's dummy point.
    if (code == 30) {
      Set(r.polyline->Koudo, v);
      return;
    }
    PolylineGroup(*r.polyline, code, v);
  }

  void Fill(VertexRecord& r, long long code, std::string_view v) {
    // Each VERTEX record has its own hasVertex, so its groups 20, 30 and 42 cannot fill the
    // previous vertex before its own 10 arrives.
    VertexGroup(*r.vertices, r.ihand, r.hasVertex, code, v);
  }

  // The text's pieces are only gathered here and are decoded once in EndRecord. Groups 73 and 74
  // share one field, so whichever comes later wins; texts have no line type to read.
  void Fill(TextRecord& r, long long code, std::string_view v) {
    TTextBlk& t = r.table->back();
    switch (code) {
      case 1: case 3: rawText_.append(v); break;
      case 8: t.layer = Text(v); break;
      case 10: case 20: case 30: Coordinate(t.pt10, 10, code, v); break;
      case 11: case 21: case 31: Coordinate(t.pt11, 11, code, v); break;
      case 40: Set(t.code40, v); break;
      case 41: Set(t.code41, v); break;
      case 50: Set(t.code50, v); break;
      case 62: Set(t.color, v); break;
      case 67: Set(t.code67, v); break;
      case 70: Set(t.code70, v); break;
      case 71: Set(t.code71, v); break;
      case 72: Set(t.code72, v); break;
      case 73: case 74: Set(t.code73, v); break;
      default: break;
    }
  }

  // Group 2 names the referenced block; 70 and 71 give the array's columns and rows, which start
  // at 1 each.
  void Fill(TInsertBlk* r, long long code, std::string_view v) {
    if (Common(*r, code, v)) return;
    switch (code) {
      case 2: r->name = Text(v); break;
      case 10: case 20: case 30: Coordinate(r->base, 10, code, v); break;
      case 41: Set(r->scale.x, v); break;
      case 42: Set(r->scale.y, v); break;
      case 43: Set(r->scale.z, v); break;
      case 44: Set(r->columnSpacing, v); break;
      case 45: Set(r->rowSpacing, v); break;
      case 50: Set(r->rotate, v); break;
      case 66: Set(r->code66, v); break;
      case 67: Set(r->code67, v); break;
      case 70: Set(r->columns, v); break;
      case 71: Set(r->rows, v); break;
      case 210: case 220: case 230: Coordinate(r->code210, 210, code, v); break;
      default: break;
    }
  }

  // The last digit of a coordinate group picks the corner: group 23 is corner 3 with base 13, so
  // it sets that corner's y. Reading group 13 marks the face as having four corners.
  void Fill(TFaceBlk* r, long long code, std::string_view v) {
    if (Common(*r, code, v)) return;
    if (IsCoordinateCode(code)) {
      const auto corner = static_cast<std::size_t>(code % 10);
      Coordinate(r->pt[corner], 10 + code % 10, code, v);
      if (code == 13) r->count = 4;
      return;
    }
    switch (code) {
      case 67: Set(r->code67, v); break;
      case 70: Set(r->code70, v); break;
      default: break;
    }
  }

  void Fill(TEllipseBlk* r, long long code, std::string_view v) {
    if (Common(*r, code, v)) return;
    switch (code) {
      case 10: case 20: case 30: Coordinate(r->center, 10, code, v); break;
      case 11: case 21: case 31: Coordinate(r->endpoint, 11, code, v); break;
      case 40: Set(r->henpei, v); break;
      case 41: Set(r->kaisi, v); break;
      case 42: Set(r->owari, v); break;
      case 210: case 220: case 230: Coordinate(r->code210, 210, code, v); break;
      default: break;
    }
  }

  // A point keeps only its layer and position; every other group, colour included, is ignored.
  void Fill(TPointEnt* r, long long code, std::string_view v) {
    if (code == 8) {
      r->layer = Text(v);
    } else if (code == 10 || code == 20 || code == 30) {
      Coordinate(r->pt, 10, code, v);
    }
  }

  DxfDrawing& d_;
  // One converter serves every value of the read.
  Cp932Converter converter_;
  // Set from the header's version; stays false when the file has no $ACADVER.
  bool utf8_ = false;
  bool ok_ = true;

  Section section_ = Section::None;
  Table table_ = Table::None;
  int sectionsClosed_ = 0;
  bool pendingSection_ = false;  // after (0, SECTION): the next group 2 names the section
  bool pendingTable_ = false;    // after (0, TABLE): the next group 2 names the table
  bool versionAnnounced_ = false;
  bool versionKnown_ = false;
  bool inBlockBody_ = false;
  // Name of the BLOCK being read; copied into the bname of its entities.
  std::string blockName_;
  std::optional<OpenPolyline> polyline_;  // a POLYLINE whose vertices are being read
  // The record that non-zero pairs fill; monostate when no record is open.
  Record record_;
  std::string rawText_;  // groups 1 and 3 of the open text record, as read
};

void SetMalformed(DxfReadResult& result, DxfParser& parser, long pair, std::string_view codeLine,
                  std::string_view valueLine) {
  const std::string codeText = parser.Text(codeLine);
  const std::string valueText = parser.Text(valueLine);
  const std::string codeNo = std::to_string(2 * pair - 1);
  const std::string valueNo = std::to_string(2 * pair);
  result.status = DxfReadStatus::Malformed;
  result.badLine = 2 * pair - 1;
  result.message = codeNo + " : " + codeText + " / " + valueNo + " : " + valueText;
  result.caption = kDxfMalformedCaption;
  result.error = codeNo + ":" + codeText + "/" + valueNo + ":" + valueText;
}

// Used for a file that cannot be checked or opened; the drawing still gets layer "0".
DxfReadResult BusyResult() {
  DxfReadResult result;
  result.status = DxfReadStatus::Busy;
  result.error = "busy";
  result.message = kDxfBusyMessage;
  result.caption = kDxfBusyCaption;
  result.drawing.DxfLayers.push_back(DefaultLayer("0"));
  return result;
}

}  // namespace

// A text comparison: "AC1021" and later give UTF-8, while earlier versions and an empty version
// give code page 932.
DxfTextEncoding TextEncodingOf(std::string_view version) {
  return version >= std::string_view("AC1021") ? DxfTextEncoding::Utf8 : DxfTextEncoding::Cp932;
}

DxfReadResult ReadDxf(std::istream& in) {
  DxfReadResult result;
  DxfParser parser(result.drawing);
  LineReader lines(in);
  std::string codeLine;
  std::string_view line;
  long pairs = 0;
  bool sawEof = false;
  bool cutPair = false;  // a group code without its value at the very end
  while (lines.Next(line)) {
    ++pairs;
    // The line is copied because the next call to Next invalidates the view.
    codeLine.assign(line);
    // Some writers open UTF-8 files with a byte-order mark; it is not part of the group code.
    if (pairs == 1 && codeLine.starts_with(kUtf8ByteOrderMark)) {
      codeLine.erase(0, kUtf8ByteOrderMark.size());
    }
    std::string_view value;
    const bool hasValue = lines.Next(value);
    // A read error while fetching the value line marks this pair malformed.
    if (lines.failed()) {
      SetMalformed(result, parser, pairs, codeLine, value);
      break;
    }
    // A blank last line is the file's final line end, not a pair.
    if (!hasValue && IsBlankLine(codeLine)) break;
    // A code without a value is still passed to the parser, with an empty value; the next Next
    // then returns false and ends the loop.
    cutPair = !hasValue;
    const std::optional<long long> code = ParseInteger(codeLine);
    // A code line that is not an integer, or a value the parser cannot use, stops the read; what
    // was read before it stays in the drawing.
    if (!code || !parser.Pair(*code, value)) {
      SetMalformed(result, parser, pairs, codeLine, value);
      break;
    }
    // Nothing after the end marker belongs to the drawing.
    if (*code == 0 && value == "EOF") {
      sawEof = true;
      break;
    }
  }
  if (lines.failed() && result.status == DxfReadStatus::Ok) {
    SetMalformed(result, parser, pairs + 1, "", "");
  }
  // Whole: nothing cut inside a section or a pair. Some writers leave out EOF after their last
  // ENDSEC; such a file lacks nothing a drawing is read from.
  const bool whole = !cutPair && !parser.InSection() && (sawEof || parser.SectionsClosed() > 0);
  if (!whole && result.status == DxfReadStatus::Ok) {
    result.status = DxfReadStatus::Truncated;
    // badLine is the last value line read.
    result.badLine = 2 * pairs;
    result.error = "truncated";
    result.message = kDxfTruncatedMessage;
    result.caption = kDxfMalformedCaption;
  }
  // Finish runs on every outcome, so a malformed or truncated read keeps the records read before
  // the stop.
  parser.Finish();
  return result;
}

// A failing existence check, a directory or a file that cannot be opened gives Busy; a missing
// file gives Missing with only layer "0" and no message. Binary mode lets line ends reach
// LineReader as written.
DxfReadResult ReadDxfFile(const std::filesystem::path& path) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) return BusyResult();
  if (!exists) {
    DxfReadResult result;
    result.status = DxfReadStatus::Missing;
    result.drawing.DxfLayers.push_back(DefaultLayer("0"));
    return result;
  }
  if (std::filesystem::is_directory(path, ec)) return BusyResult();
  std::ifstream in(path, std::ios::binary);
  if (!in) return BusyResult();
  return ReadDxf(in);
}

// Returns every line of the file decoded to UTF-8, code lines included, or nothing when the path
// is not a regular file, cannot be opened or fails while being read.
std::optional<std::vector<std::string>> ReadExportLines(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  LineReader reader(in);
  std::vector<std::string> raw;
  std::string_view line;
  while (reader.Next(line)) raw.emplace_back(line);
  if (reader.failed()) return std::nullopt;

  // The version is the first group 1 after the pair (9, $ACADVER).
  std::string_view version;
  bool announced = false;
  // Steps over code/value pairs from the start. The search stops at a code line that is not an
  // integer or at the first ENDSEC, so only a version in the first section counts; without one,
  // version stays empty and the lines are read as code page 932.
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    const std::optional<long long> code = ParseInteger(raw[i]);
    if (!code) break;
    if (*code == 9 && raw[i + 1] == "$ACADVER") announced = true;
    if (*code == 1 && announced) {
      version = raw[i + 1];
      break;
    }
    if (*code == 0 && raw[i + 1] == "ENDSEC") break;
  }
  const bool utf8 = TextEncodingOf(version) == DxfTextEncoding::Utf8;
  Cp932Converter converter;
  for (std::string& text : raw) {
    text = utf8 ? SanitizeUtf8(text).text : converter.ToUtf8(text).text;
  }
  return raw;
}

}  // namespace zole
