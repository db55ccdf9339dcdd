/*
 * Builds DXF R12 result drawings as lists of text items and saves them in code page 932. The
 * ResultDrawing factories append the header, an optional TABLES section holding one LTYPE table,
 * and the opening of ENTITIES. Entity methods then append group-code/value pairs, and End closes
 * the section and the file. Value and Item check for line breaks and remember the first offender
 * instead of stopping, so building goes on and SaveResultDrawing or ResultDrawingBytes returns the
 * refusal in place of bytes. Saving encodes each item followed by CR LF and passes the bytes to
 * WriteFileAtomically, counting characters the code page lacks.
 */
#include "dxf/writer.h"

#include <utility>

#include "dxf/atomic_file.h"
#include "dxf/codepage.h"
#include "dxf/unicode.h"
#include "geometry/number_text.h"

namespace zole {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Right-aligns the code in three columns: 8 becomes "  8" and 62 becomes " 62". A code of four or
// more digits is left as it is.
std::string CodeLine(int code) {
  std::string text = std::to_string(code);
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A raw item may hold several lines, but only joined by CR LF.
bool HasStrayLineBreak(std::string_view item) {
  // "a\r\nb" passes, while "a\nb", "a\rb" or a trailing "\r" each count as stray.
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (item[i] == '\r' && (i + 1 == item.size() || item[i + 1] != '\n')) return true;
    if (item[i] == '\n' && (i == 0 || item[i - 1] != '\r')) return true;
  }
  return false;
}

// A Failed outcome starts fresh, so its replaced count stays 0 even when characters were replaced.
SaveOutcome Failed(const std::filesystem::path& path, const std::string& reason) {
  SaveOutcome outcome;
  outcome.status = SaveOutcome::Status::Failed;
  outcome.message = "Cannot create file \"" + PathToUtf8(path) + "\". " + reason;
  return outcome;
}

SaveOutcome Refused(const std::string& value) {
  SaveOutcome outcome;
  outcome.status = SaveOutcome::Status::Refused;
  outcome.message = "改行を含む文字列は DXF に書き込めません: " + value;
  return outcome;
}

// Encodes the lines and writes them whole or not at all.
std::string EncodeCp932(const std::vector<std::string>& lines, std::size_t& replaced) {
  // Each line is converted on its own and followed by CR LF. `replaced` is added to, not reset, so
  // the caller must start it at zero.
  Cp932Converter converter;
  std::string bytes;
  for (const std::string& line : lines) {
    ConvertedText encoded = converter.FromUtf8(line);
    replaced += encoded.replaced;
    bytes += encoded.text;
    bytes += kCrLf;
  }
  return bytes;
}

SaveOutcome WriteCp932(const std::vector<std::string>& lines, const std::filesystem::path& path) {
  SaveOutcome outcome;
  const std::string bytes = EncodeCp932(lines, outcome.replaced);
  // A failure from WriteFileAtomically swaps the outcome for Failed, which drops the replaced
  // count.
  if (const auto failure = WriteFileAtomically(path, bytes)) return Failed(path, failure->reason);
  return outcome;
}

}  // namespace

std::string FormatNumber(double value, NumberStyle style) {
  // Negative decimals select the general form. Fixed(3) writes 2.5 as "2.500".
  return style.decimals < 0 ? FormatGeneral(value) : FormatFixed(value, style.decimals);
}

ResultDrawing ResultDrawing::WithExportLtypes(const std::vector<std::string>& exportLines) {
  ResultDrawing d;
  d.AddHeader();
  d.BeginTables();
  // Order matters here. BeginTables writes "0 TABLE", CopyLtypeTable writes the body through "0
  // ENDTAB", and EndTables only closes the section.
  CopyLtypeTable(exportLines, d);
  d.EndTables();
  d.BeginEntities();
  return d;
}

ResultDrawing ResultDrawing::WithHiddenLtype() {
  ResultDrawing d;
  d.AddHeader();
  d.BeginTables();
  AddHiddenLtype(d);
  d.EndTables();
  d.BeginEntities();
  return d;
}

ResultDrawing ResultDrawing::WithoutTables() {
  ResultDrawing d;
  d.AddHeader();
  d.BeginEntities();
  return d;
}

// The code page is named so that readers other than the CAD decode the Japanese texts too.
void ResultDrawing::AddHeader() {
  Add("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
      "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n  0\r\nENDSEC");
}
void ResultDrawing::BeginTables() { Add("  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE"); }
void ResultDrawing::EndTables() { Add("  0\r\nENDSEC"); }
void ResultDrawing::BeginEntities() { Add("  0\r\nSECTION\r\n  2\r\nENTITIES"); }
void ResultDrawing::End() { Add("  0\r\nENDSEC\r\n  0\r\nEOF"); }

// Framing text goes through Add unchecked; only Item and Value look for line breaks.
void ResultDrawing::Add(std::string item) { items_.push_back(std::move(item)); }

void ResultDrawing::Item(std::string_view item) {
  // Only the first offending text is kept. The item is still appended, so Joined shows the whole
  // drawing while saving refuses it.
  if (HasStrayLineBreak(item) && !refused_) refused_ = std::string(item);
  Add(std::string(item));
}

void ResultDrawing::Value(int code, std::string_view value) {
  // Unlike Item, any CR or LF counts here, even CR LF, because a value must be one line.
  if (HasLineBreak(value) && !refused_) refused_ = std::string(value);
  std::string item = CodeLine(code);
  item += kCrLf;
  item += value;
  Add(std::move(item));
}

void ResultDrawing::Number(int code, double value, NumberStyle style) {
  Value(code, FormatNumber(value, style));
}

void ResultDrawing::Begin(std::string_view type, std::string_view layer, bool hidden,
                          std::optional<int> color) {
  Value(0, type);
  Value(8, layer);
  if (hidden) Value(6, kHiddenLtype);
  if (color) Value(62, std::to_string(*color));
}

void ResultDrawing::Line(const LineForm& line) {
  Begin("LINE", line.layer, line.hidden, line.color);
  Number(10, static_cast<double>(line.st.x), line.numbers);
  Number(20, static_cast<double>(line.st.y), line.numbers);
  // Without withZ the z groups are the literal "0.0", whatever the number style.
  line.withZ ? Number(30, static_cast<double>(line.st.z), line.numbers) : Value(30, "0.0");
  Number(11, static_cast<double>(line.ed.x), line.numbers);
  Number(21, static_cast<double>(line.ed.y), line.numbers);
  line.withZ ? Number(31, static_cast<double>(line.ed.z), line.numbers) : Value(31, "0.0");
}

void ResultDrawing::Polyline(const PolylineForm& polyline) {
  Begin("POLYLINE", polyline.layer, polyline.hidden, polyline.color);
  // Group 66 set to 1 announces that VERTEX entities follow. The POLYLINE's own 10 and 20 are
  // fixed at 0.0.
  Item(" 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0");
  polyline.elevation ? Number(30, *polyline.elevation, polyline.numbers) : Value(30, "0.0");
  Value(70, polyline.closed ? "     1" : "     0");
  for (const VertexForm& v : polyline.vertices) {
    // Each vertex repeats the polyline's layer and writes only x and y. Group 42 appears only on
    // vertices that have a bulge.
    Value(0, "VERTEX");
    Value(8, polyline.layer);
    Number(10, v.x, polyline.numbers);
    Number(20, v.y, polyline.numbers);
    if (v.bulge) Number(42, *v.bulge, polyline.numbers);
  }
  Value(0, "SEQEND");
}

void ResultDrawing::Text(const TextForm& text) {
  Begin("TEXT", text.layer, false, text.color);
  Number(10, text.x, text.numbers);
  Number(20, text.y, text.numbers);
  Value(30, "0.0");
  Value(40, text.height);
  Value(1, text.text);
  Value(41, text.widthFactor);
  Number(50, text.rotation, text.numbers);
  // Groups 72 and 73 are always written. The alignment point follows only when either is non-zero,
  // e.g. horizontal 1 with vertical 0.
  Value(72, std::to_string(text.horizontal));
  Value(73, std::to_string(text.vertical));
  if (text.horizontal != 0 || text.vertical != 0) {
    Number(11, text.alignX, text.numbers);
    Number(21, text.alignY, text.numbers);
    Value(31, "0.0");
  }
}

void ResultDrawing::Label(const LabelForm& label) {
  Begin("TEXT", label.layer, false, label.color);
  // Label coordinates always use kGeneral, and no rotation, 72 or 73 groups are written.
  Number(10, label.x);
  Number(20, label.y);
  if (label.z) Number(30, *label.z);
  Value(40, label.height);
  Value(1, label.text);
  Value(41, kLabelWidthFactorText);
}

void ResultDrawing::Circle(const CircleForm& circle) {
  Begin("CIRCLE", circle.layer, circle.hidden, circle.color);
  Number(10, circle.x, circle.numbers);
  Number(20, circle.y, circle.numbers);
  Value(30, "0.0");
  Number(40, circle.radius, circle.numbers);
}

void ResultDrawing::Face(const FaceForm& face) {
  Begin("3DFACE", face.layer, false, face.color);
  // Corner k takes codes 10+k, 20+k and 30+k, so corner 2 writes 12, 22 and 32.
  for (int k = 0; k < 4; ++k) {
    const TAcadPoint& p = face.corners[static_cast<std::size_t>(k)];
    Number(10 + k, static_cast<double>(p.x), face.numbers);
    Number(20 + k, static_cast<double>(p.y), face.numbers);
    Number(30 + k, static_cast<double>(p.z), face.numbers);
  }
}

std::string ResultDrawing::Joined() const {
  std::string text;
  for (const std::string& item : items_) {
    text += item;
    text += kCrLf;
  }
  return text;
}

void CopyLtypeTable(const std::vector<std::string>& exportLines, ResultDrawing& out) {
  // Codes R12 knows in an LTYPE table; handles, owners and subclass markers stay behind.
  const auto kept = [](std::string_view code) {
    for (std::string_view k : {"0", "2", "3", "40", "49", "70", "72", "73"}) {
      if (code == k) return true;
    }
    return false;
  };
  // exportLines alternate code and value lines, and an odd final line is ignored. Codes and values
  // are compared trimmed but copied as written.
  const std::size_t pairs = exportLines.size() / 2;
  const auto code = [&](std::size_t p) { return TrimBlanks(exportLines[2 * p]); };
  const auto value = [&](std::size_t p) { return TrimBlanks(exportLines[2 * p + 1]); };
  // p starts at 1 so the pair before it can be checked. Only "0 TABLE" directly followed by "2
  // LTYPE" counts, and only the first such table is copied.
  for (std::size_t p = 1; p < pairs; ++p) {
    if (!(code(p) == "2" && value(p) == "LTYPE" && code(p - 1) == "0" && value(p - 1) == "TABLE")) {
      continue;
    }
    std::size_t end = p;
    while (end < pairs && !(code(end) == "0" && value(end) == "ENDTAB")) ++end;
    if (end == pairs) break;  // a table cut short would leave the file unreadable
    // The copy begins at "2 LTYPE", since BeginTables already wrote "0 TABLE", and ends with "0
    // ENDTAB". Pairs such as 5, 330 and 100 are dropped, while 70 and the "0 LTYPE" entries are
    // kept.
    for (std::size_t q = p; q <= end; ++q) {
      if (kept(code(q))) out.Item(exportLines[2 * q] + "\r\n" + exportLines[2 * q + 1]);
    }
    return;
  }
  // An R12 TABLE needs its name and its end.
  out.Item("  2\r\nLTYPE\r\n 70\r\n     0\r\n  0\r\nENDTAB");
}

void AddHiddenLtype(ResultDrawing& out) {
  out.Item("  2\r\nLTYPE");
  out.Item("  0\r\nLTYPE\r\n  2\r\nHIDDEN2\r\n 70\r\n     0");
  out.Item("  3\r\nHidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");
  out.Item(" 72\r\n    65\r\n 73\r\n     2");
  // The total length 4.7625 is 3.175 + 1.5875, the dash plus the magnitude of the negative gap.
  out.Item(" 40\r\n4.7625\r\n 49\r\n3.175\r\n 49\r\n-1.5875");
  out.Item("  0\r\nENDTAB");
}

SaveOutcome SaveResultDrawing(const ResultDrawing& drawing, const std::filesystem::path& path) {
  // A refused drawing writes no file.
  if (drawing.refused()) return Refused(*drawing.refused());
  return WriteCp932(drawing.items(), path);
}

std::variant<std::string, SaveOutcome> ResultDrawingBytes(const ResultDrawing& drawing) {
  if (drawing.refused()) return Refused(*drawing.refused());
  std::size_t replaced = 0;
  // The replaced count is needed only by EncodeCp932's signature and is discarded.
  return EncodeCp932(drawing.items(), replaced);
}

SaveOutcome SaveLines(const std::vector<std::string>& lines, const std::filesystem::path& path) {
  for (const std::string& line : lines) {
    // Every line must be a single line. The first with a CR or LF is refused before anything is
    // written.
    if (HasLineBreak(line)) return Refused(line);
  }
  return WriteCp932(lines, path);
}

}  // namespace zole
