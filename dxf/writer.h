#pragma once
// Result drawings: the DXF R12 files every study brings into the CAD. A drawing is a list of
// items of one or more lines; saved, every line ends in CR LF and the text is code page 932,
// which the header names ($DWGCODEPAGE ANSI_932).
//
//   ResultDrawing d = ResultDrawing::WithHiddenLtype();   // header, tables, ENTITIES opened
//   d.Line({.layer = "0", .st = a, .ed = b});
//   d.End();                                              // ENDSEC, EOF
//   SaveOutcome saved = SaveResultDrawing(d, path);       // the caller reports failures
//
// Values are checked as they are added: a value with a line break would end the pair early and
// turn the rest of the value into pairs of its own, so it is refused and saving fails.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geometry/label_placement.h"
#include "geometry/records.h"

namespace zole {

// How a number is written: the general text (at most 15 significant digits, no trailing zeros)
// or a fixed number of decimals, as printf "%.Nf".
struct NumberStyle {
  int decimals = -1;  // below 0: general
};
inline constexpr NumberStyle kGeneral{};
constexpr NumberStyle Fixed(int decimals) { return NumberStyle{decimals}; }
std::string FormatNumber(double value, NumberStyle style);

inline constexpr std::string_view kHiddenLtype = "HIDDEN2";

// The entity forms. Every member has an initializer, so a designated initializer may leave out
// any of them.
struct LineForm {
  std::string layer{};
  TAcadPoint st{};
  TAcadPoint ed{};
  bool hidden = false;         // line type HIDDEN2
  std::optional<int> color{};  // group 62
  bool withZ = false;          // write the ends' z instead of 0.0
  NumberStyle numbers{};
};

struct VertexForm {
  double x = 0;
  double y = 0;
  std::optional<double> bulge{};  // group 42: the segment to the next vertex is an arc
};

struct PolylineForm {
  std::string layer{};
  std::vector<VertexForm> vertices{};
  bool closed = false;
  std::optional<double> elevation{};  // group 30 of the header; 0.0 when absent
  bool hidden = false;
  std::optional<int> color{};
  NumberStyle numbers{};
};

struct TextForm {
  std::string layer{};
  std::string text{};
  double x = 0;
  double y = 0;
  std::string height{};               // group 40 as the drawing writes it
  std::string widthFactor = "0.8";  // group 41 as written ("0.8", "1.0", "0.75")
  double rotation = 0;              // degrees
  int horizontal = 0;               // group 72
  int vertical = 0;                 // group 73
  double alignX = 0;                // alignment point, written when an alignment is set
  double alignY = 0;
  std::optional<int> color{};
  NumberStyle numbers{};
};

// How the CAD's texts measure, for keeping labels apart: on the wide side of its standard font
// (letters and digits) and its big font (Japanese), so that boxes apart here are apart there.
inline constexpr TextMetrics kCadTextMetrics{1.0, 1.5, 0.35, 1.35};
inline constexpr std::string_view kLabelWidthFactorText = "0.8";  // group 41 of a LabelForm
inline constexpr double kLabelWidthFactor = 0.8;

// A bare label as the study drawings place them: TEXT at its start point with width factor
// 0.8 and no rotation or alignment groups. With `z` the text stands at that height (the
// measuring plane); without it group 30 is left out.
struct LabelForm {
  std::string layer{};
  std::string text{};
  double x = 0;
  double y = 0;
  std::optional<double> z{};
  std::string height{};  // group 40 as the drawing writes it
  std::optional<int> color{};
};

struct CircleForm {
  std::string layer{};
  double x = 0;
  double y = 0;
  double radius = 0;
  bool hidden = false;
  std::optional<int> color{};
  NumberStyle numbers{};
};

// A 3-D face of three or four corners (a triangle repeats its third corner as the fourth).
struct FaceForm {
  std::string layer{};
  std::array<TAcadPoint, 4> corners{};
  std::optional<int> color{};
  NumberStyle numbers{};
};

class ResultDrawing {
 public:
  // Header, TABLES with the line types of the last export (CopyLtypeTable), ENTITIES opened.
  static ResultDrawing WithExportLtypes(const std::vector<std::string>& exportLines);
  // The same with the fixed HIDDEN2 line type (AddHiddenLtype).
  static ResultDrawing WithHiddenLtype();
  // Header and ENTITIES opened, no TABLES section.
  static ResultDrawing WithoutTables();

  // The framing items, for a drawing built by hand.
  void AddHeader();
  void BeginTables();  // TABLES section and its TABLE; the line-type table follows
  void EndTables();
  void BeginEntities();
  void End();  // closes ENTITIES and the file

  // One pair: the group code right-aligned in three columns, then the value.
  void Value(int code, std::string_view value);
  void Number(int code, double value, NumberStyle style = kGeneral);

  void Line(const LineForm& line);
  void Polyline(const PolylineForm& polyline);
  void Text(const TextForm& text);
  void Label(const LabelForm& label);
  void Circle(const CircleForm& circle);
  void Face(const FaceForm& face);

  // One item exactly as given (lines joined by CR LF); checked like a value.
  void Item(std::string_view item);

  const std::vector<std::string>& items() const { return items_; }
  // UTF-8 text with CR LF after every item, as the file holds it before encoding.
  std::string Joined() const;
  // The first value refused for a line break.
  const std::optional<std::string>& refused() const { return refused_; }

 private:
  void Add(std::string item);
  void Begin(std::string_view type, std::string_view layer, bool hidden, std::optional<int> color);

  std::vector<std::string> items_;
  std::optional<std::string> refused_;
};

// Appends the LTYPE table of an exported drawing in R12 form; an export without one gives an
// empty LTYPE table.
void CopyLtypeTable(const std::vector<std::string>& exportLines, ResultDrawing& out);
// Appends the fixed LTYPE table defining HIDDEN2.
void AddHiddenLtype(ResultDrawing& out);

struct SaveOutcome {
  enum class Status { Saved, Refused, Failed };
  Status status = Status::Saved;
  std::string message;       // what the front end shows when not Saved
  std::size_t replaced = 0;  // characters code page 932 lacks, written as "?"
  bool ok() const { return status == Status::Saved; }
};

// Writes the drawing as code page 932 with CR LF: to a temporary file beside `path`, then
// renamed over it, so a reader never sees half a file.
SaveOutcome SaveResultDrawing(const ResultDrawing& drawing, const std::filesystem::path& path);
// The bytes SaveResultDrawing writes, or its refusal (for writing several files together).
std::variant<std::string, SaveOutcome> ResultDrawingBytes(const ResultDrawing& drawing);
// The same for plain lines (the copy of an exported drawing kept as history).
SaveOutcome SaveLines(const std::vector<std::string>& lines, const std::filesystem::path& path);

}  // namespace zole
