#include "cli/svg_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "dxf/codepage.h"
#include "geometry/label_placement.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole::cli {

namespace {

constexpr double kWidthPx = 1400;  // the sheet; its height follows the drawing
constexpr double kMarginPx = 40;
constexpr double kHeaderPx = 64;   // title and subtitle above the drawing
constexpr double kFooterPx = 56;   // scale bar and legend below it
constexpr double kMinLabelPx = 11;  // result labels stay readable however far the picture is zoomed out
constexpr double kMinTextPx = 8;    // texts of the site drawing
constexpr double kCapToEm = 1.35;  // a DXF text height is a capital's height
constexpr double kLabelWidthFactor = 0.8;  // result labels, as the drawings write them
constexpr double kHaloPx = 1.5;            // half the white stroke around a result label
// The first of kFonts, IPAGothic, sets every character in a fixed width: letters and digits
// half an em, Japanese a whole em; its glyphs reach 0.88 em above the baseline and 0.12 below.
constexpr TextMetrics kSheetMetrics{0.5, 1.0, 0.15, 0.9};
constexpr int kEllipseSteps = 72;
constexpr char kFonts[] = "IPAGothic, IPAexGothic, 'Noto Sans CJK JP', 'Noto Sans', sans-serif";

// Texts come from file names and drawings: bytes that are not UTF-8 and control characters
// would make the whole picture invalid XML.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : SanitizeUtf8(text).text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

// The CAD's control codes as the characters they show.
std::string Displayed(std::string text) {
  static const std::array<std::pair<const char*, const char*>, 4> kCodes{
      {{"%%d", "°"}, {"%%c", "⌀"}, {"%%p", "±"}, {"%%%", "%"}}};
  for (const auto& [code, shown] : kCodes) {
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, at)) {
      text.replace(at, 3, shown);
      at += std::string(shown).size();
    }
  }
  // MTEXT paragraph breaks and formatting groups.
  for (std::size_t at = text.find("\\P"); at != std::string::npos; at = text.find("\\P", at)) text.replace(at, 2, " ");
  return text;
}

std::string Px(double v) { return FormatFixed(v, 1); }

struct Bounds {
  double xmin = std::numeric_limits<double>::max();
  double ymin = std::numeric_limits<double>::max();
  double xmax = std::numeric_limits<double>::lowest();
  double ymax = std::numeric_limits<double>::lowest();
  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    xmin = std::min(xmin, x);
    ymin = std::min(ymin, y);
    xmax = std::max(xmax, x);
    ymax = std::max(ymax, y);
  }
  bool empty() const { return xmin > xmax; }
};

// Everything to draw, in drawing units, before it meets the sheet.
struct Stroke {
  std::vector<std::pair<double, double>> points;
  std::vector<double> bulges;  // per point: the arc to the next point (0 = straight)
  bool closed = false;
  int colour = 7;
  bool dashed = false;
  double widthPx = 1;
};

struct Ring {
  double x = 0, y = 0, r = 0;
  int colour = 7;
};

struct Words {
  std::string text;
  double x = 0, y = 0, height = 0, rotation = 0, widthFactor = 1;
  int horizontal = 0, vertical = 0;
  int colour = 7;
  bool resultLabel = false;  // bold with a white halo, never smaller than kMinLabelPx
  double anchorX = 0, anchorY = 0;  // a result label's point, drawing units
};

class Scene {
 public:
  void Line(Stroke s) {
    for (const auto& [x, y] : s.points) bounds.Add(x, y);
    strokes.push_back(std::move(s));
  }
  void Circle(Ring r) {
    bounds.Add(r.x - r.r, r.y - r.r);
    bounds.Add(r.x + r.r, r.y + r.r);
    rings.push_back(r);
  }
  void Text(Words w) {
    bounds.Add(w.x, w.y);
    words.push_back(std::move(w));
  }
  Bounds bounds;
  std::vector<Stroke> strokes;
  std::vector<Ring> rings;
  std::vector<Words> words;
};

TAcadPoint World(const TAcadPoint& p, const TAcadPoint& extrusion) {
  const bool plain = extrusion.x == 0 && extrusion.y == 0 && (extrusion.z == 1 || extrusion.z == 0);
  return plain ? p : OcsToWcs(p, extrusion);
}

int EntityColour(const DxfDrawing& d, const std::string& layer, int colour) {
  if (colour == 256 || colour == 0) return LayerColour(d, layer);  // by layer; by block
  return std::abs(colour);
}

bool ModelSpace(const std::string& block, int code67) { return block.empty() && code67 == 0; }

void AddSite(const DxfDrawing& d, Scene& scene) {
  for (const TAcadLineBlk& l : d.DxfLines) {
    if (!ModelSpace(l.bname, l.code67)) continue;
    scene.Line({{{static_cast<double>(l.st.x), static_cast<double>(l.st.y)}, {static_cast<double>(l.ed.x), static_cast<double>(l.ed.y)}},
                {0, 0}, false, EntityColour(d, l.layer, l.color)});
  }
  for (const TCircleBlk& c : d.DxfCircles) {
    if (!ModelSpace(c.bname, c.code67)) continue;
    const TAcadPoint centre = World(c.center, c.code210);
    scene.Circle({static_cast<double>(centre.x), static_cast<double>(centre.y), c.hankei, EntityColour(d, c.layer, c.color)});
  }
  for (const TArcBlk& a : d.DxfArcs) {
    if (!ModelSpace(a.bname, a.code67)) continue;
    const TAcadPoint centre = World(a.center, a.code210);
    double start = a.st * kPi / 180, end = a.ed * kPi / 180;
    if (a.code210.z < 0) {  // seen from below: the arc runs the other way
      const double mirroredStart = kPi - end;
      end = kPi - start;
      start = mirroredStart;
    }
    while (end <= start) end += 2 * kPi;
    Stroke s;
    s.colour = EntityColour(d, a.layer, a.color);
    const int steps = std::max(2, static_cast<int>((end - start) / (2 * kPi) * 72));
    for (int i = 0; i <= steps; ++i) {
      const double t = start + (end - start) * i / steps;
      s.points.emplace_back(static_cast<double>(centre.x) + a.hankei * std::cos(t),
                            static_cast<double>(centre.y) + a.hankei * std::sin(t));
    }
    s.bulges.assign(s.points.size(), 0);
    scene.Line(std::move(s));
  }
  std::map<std::int32_t, std::vector<const TLwpEle*>> vertices;
  for (const TLwpEle& v : d.DxfVertices) vertices[v.ihand].push_back(&v);
  for (const TLwpBlk& p : d.DxfPolylines) {
    if (!ModelSpace(p.bname, p.code67)) continue;
    Stroke s;
    s.closed = (p.code70 & kPolylineClosed) != 0;
    s.colour = EntityColour(d, p.layer, p.color);
    s.dashed = p.ltype.find("HIDDEN") != std::string::npos || p.ltype.find("DASH") != std::string::npos;
    const bool mirrored = p.code210.z < 0;
    for (const TLwpEle* v : vertices[p.ihand]) {
      const TAcadPoint w = World(v->code10, p.code210);
      s.points.emplace_back(static_cast<double>(w.x), static_cast<double>(w.y));
      s.bulges.push_back(mirrored ? -v->code42 : v->code42);
    }
    if (!s.points.empty()) scene.Line(std::move(s));
  }
  for (const TEllipseBlk& e : d.DxfEllipses) {
    if (!e.bname.empty()) continue;
    double start = e.kaisi, end = e.owari;
    while (end <= start) end += 2 * kPi;
    Stroke s;
    s.colour = EntityColour(d, e.layer, e.color);
    const double mx = static_cast<double>(e.endpoint.x), my = static_cast<double>(e.endpoint.y);
    for (int i = 0; i <= kEllipseSteps; ++i) {
      const double t = start + (end - start) * i / kEllipseSteps;
      s.points.emplace_back(static_cast<double>(e.center.x) + mx * std::cos(t) - my * e.henpei * std::sin(t),
                            static_cast<double>(e.center.y) + my * std::cos(t) + mx * e.henpei * std::sin(t));
    }
    s.bulges.assign(s.points.size(), 0);
    scene.Line(std::move(s));
  }
  for (const TTextBlk& t : d.DxfTexts) {
    if (!ModelSpace(t.bname, t.code67)) continue;
    const bool aligned = !t.mtflag && (t.code72 != 0 || t.code73 != 0);
    const TAcadPoint& at = aligned ? t.pt11 : t.pt10;
    scene.Text({Displayed(t.str), static_cast<double>(at.x), static_cast<double>(at.y), t.code40, t.code50,
                t.code41 > 0 ? t.code41 : 1, aligned ? t.code72 : 0, aligned ? t.code73 : 0,
                EntityColour(d, t.layer, t.color)});
  }
}

// One metre, two, five, ten ... whichever gives a bar of about 160 px.
double ScaleBarLength(double pxPerUnit) {
  const double target = 160 / pxPerUnit;
  double best = 1000;
  for (double decade = 1000; decade <= 1e8; decade *= 10) {
    for (const double m : {1.0, 2.0, 5.0}) {
      if (m * decade <= target) best = m * decade;
    }
  }
  return best;
}

}  // namespace

int LayerColour(const DxfDrawing& drawing, const std::string& layer) {
  for (const TLayer& l : drawing.DxfLayers) {
    if (l.Name == layer) return l.color == 0 ? 7 : std::abs(l.color);
  }
  return 7;
}

std::string ColourOnWhite(int aci) {
  static const std::map<int, const char*> kBasic{{1, "#e00000"}, {2, "#b89600"}, {3, "#00a000"},
                                                 {4, "#0096a8"}, {5, "#0000e0"}, {6, "#c000c0"},
                                                 {7, "#000000"}, {8, "#707070"}, {9, "#a8a8a8"}};
  if (const auto it = kBasic.find(aci); it != kBasic.end()) return it->second;
  char buf[8];
  if (aci >= 250 && aci <= 255) {
    const int v = 51 + (aci - 250) * 40;
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v, v, v);
    return buf;
  }
  if (aci < 10 || aci > 249) return "#000000";
  // Hue every 15 degrees; even indices full colour, odd ones a tint; five shades down.
  const double hue = (aci / 10 - 1) * 15.0;
  const int shade = (aci % 10) / 2;
  const bool tint = aci % 2 == 1;
  const double value = std::array<double, 5>{1.0, 0.65, 0.5, 0.3, 0.15}[static_cast<std::size_t>(shade)] * 0.85;
  const double sat = tint ? 0.5 : 1.0;
  const auto channel = [&](double n) {
    const double k = std::fmod(n + hue / 60, 6);
    return value - value * sat * std::max(0.0, std::min({k, 4 - k, 1.0}));
  };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(channel(5) * 255), static_cast<int>(channel(3) * 255),
                static_cast<int>(channel(1) * 255));
  return buf;
}

std::string RenderSvg(const Picture& picture) {
  Scene scene;
  if (picture.site) AddSite(*picture.site, scene);
  for (const PictureOutline& o : picture.outlines) {
    Stroke s;
    for (const TAcadPoint& p : o.points) s.points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
    s.bulges.assign(s.points.size(), 0);
    s.closed = o.closed;
    s.colour = o.colour;
    s.dashed = o.dashed;
    s.widthPx = 1.6;
    scene.Line(std::move(s));
  }
  for (const PictureLabel& l : picture.labels) {
    const TAcadPoint anchor = l.anchor.value_or(l.at);
    scene.Text({Displayed(l.text), static_cast<double>(l.at.x), static_cast<double>(l.at.y), l.height, 0,
                kLabelWidthFactor, 0, 0, l.colour, true, static_cast<double>(anchor.x), static_cast<double>(anchor.y)});
  }
  Bounds b = scene.bounds;
  if (b.empty()) {
    b.Add(0, 0);
    b.Add(1000, 1000);
  }
  const double spanX = std::max(b.xmax - b.xmin, 1.0), spanY = std::max(b.ymax - b.ymin, 1.0);
  double scale = (kWidthPx - 2 * kMarginPx) / spanX;
  // A result label runs right from its point: the drawing is made smaller until the labels of
  // the points nearest the right edge end on the sheet. A label is never wider at a smaller
  // scale, so its width at the first one is enough.
  for (const Words& w : scene.words) {
    if (!w.resultLabel || w.text.empty() || !(w.x > b.xmin)) continue;
    const double size = std::max(w.height * scale * kCapToEm, kMinLabelPx);
    const double room = kWidthPx - 2 * kMarginPx - TextAdvance(w.text, size, w.widthFactor, kSheetMetrics) - 2 * kHaloPx;
    if (room > 0) scale = std::min(scale, room / (w.x - b.xmin));
  }
  const double heightPx = spanY * scale + 2 * kMarginPx + kHeaderPx + kFooterPx;
  const auto X = [&](double x) { return kMarginPx + (x - b.xmin) * scale; };
  const auto Y = [&](double y) { return kMarginPx + kHeaderPx + (b.ymax - y) * scale; };

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(kWidthPx) + "\" height=\"" + Px(heightPx) +
         "\" viewBox=\"0 0 " + Px(kWidthPx) + " " + Px(heightPx) + "\" font-family=\"" + kFonts + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<text x=\"" + Px(kMarginPx) + "\" y=\"" + Px(kMarginPx) + "\" font-size=\"22\" font-weight=\"bold\">" +
         Escape(picture.title) + "</text>\n";
  svg += "<text x=\"" + Px(kMarginPx) + "\" y=\"" + Px(kMarginPx + 26) + "\" font-size=\"14\" fill=\"#404040\">" +
         Escape(picture.subtitle) + "</text>\n";

  svg += "<g fill=\"none\" stroke-linejoin=\"round\">\n";
  for (const Ring& r : scene.rings) {
    svg += "<circle cx=\"" + Px(X(r.x)) + "\" cy=\"" + Px(Y(r.y)) + "\" r=\"" + Px(std::max(r.r * scale, 0.5)) +
           "\" stroke=\"" + ColourOnWhite(r.colour) + "\" stroke-width=\"1\"/>\n";
  }
  for (const Stroke& s : scene.strokes) {
    if (s.points.empty()) continue;
    std::string d = "M" + Px(X(s.points[0].first)) + " " + Px(Y(s.points[0].second));
    const std::size_t n = s.points.size();
    const std::size_t segments = s.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const auto& [x1, y1] = s.points[(i + 1) % n];
      const double bulge = s.bulges[i];
      if (bulge != 0) {
        const auto& [x0, y0] = s.points[i];
        const double chord = std::hypot(x1 - x0, y1 - y0);
        const double angle = 4 * std::atan(bulge);
        const double radius = chord / 2 / std::sin(std::fabs(angle) / 2) * scale;
        // Counter-clockwise on the drawing is clockwise on the sheet, whose y runs down.
        d += " A" + Px(radius) + " " + Px(radius) + " 0 " + (std::fabs(angle) > kPi ? "1 " : "0 ") +
             (bulge > 0 ? "0 " : "1 ") + Px(X(x1)) + " " + Px(Y(y1));
      } else {
        d += " L" + Px(X(x1)) + " " + Px(Y(y1));
      }
    }
    if (s.closed) d += " Z";
    svg += "<path d=\"" + d + "\" stroke=\"" + ColourOnWhite(s.colour) + "\" stroke-width=\"" + Px(s.widthPx) + "\"" +
           (s.dashed ? " stroke-dasharray=\"7 4\"" : "") + "/>\n";
  }
  svg += "</g>\n";
  const auto sizeOf = [&](const Words& w) {
    return std::max(w.height * scale * kCapToEm, w.resultLabel ? kMinLabelPx : kMinTextPx);
  };
  // The result labels' boxes on the sheet (y down), each with its halo, kept apart.
  std::vector<LabelToPlace> boxes;
  std::vector<Words*> labels;
  for (Words& w : scene.words) {
    if (!w.resultLabel || w.text.empty()) continue;
    const double size = sizeOf(w);
    const double width = TextAdvance(w.text, size, w.widthFactor, kSheetMetrics) + 2 * kHaloPx;
    const double height = (kSheetMetrics.above + kSheetMetrics.below) * size + 2 * kHaloPx;
    boxes.push_back({X(w.anchorX), Y(w.anchorY), X(w.x) - kHaloPx, Y(w.y) - kSheetMetrics.above * size - kHaloPx,
                     width, height});
    labels.push_back(&w);
  }
  const std::vector<PlacedLabel> placed = PlaceLabels(boxes);
  std::vector<std::pair<double, double>> sheetAt(scene.words.size());
  for (std::size_t i = 0; i < scene.words.size(); ++i) sheetAt[i] = {X(scene.words[i].x), Y(scene.words[i].y)};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!placed[i].moved) continue;
    const double size = sizeOf(*labels[i]);
    sheetAt[static_cast<std::size_t>(labels[i] - scene.words.data())] = {
        placed[i].x + kHaloPx, placed[i].y + kHaloPx + kSheetMetrics.above * size};
  }
  for (std::size_t i = 0; i < scene.words.size(); ++i) {
    const Words& w = scene.words[i];
    if (w.text.empty()) continue;
    const double size = sizeOf(w);
    static const std::array<const char*, 6> kAnchor{"start", "middle", "end", "start", "middle", "start"};
    static const std::array<const char*, 4> kBaseline{"auto", "text-after-edge", "central", "hanging"};
    svg += "<text transform=\"translate(" + Px(sheetAt[i].first) + " " + Px(sheetAt[i].second) + ") rotate(" + Px(-w.rotation) + ") scale(" +
           FormatFixed(w.widthFactor, 2) + " 1)\" font-size=\"" + Px(size) + "\" fill=\"" + ColourOnWhite(w.colour) +
           "\" text-anchor=\"" + kAnchor[static_cast<std::size_t>(std::clamp(w.horizontal, 0, 5))] +
           "\" dominant-baseline=\"" + kBaseline[static_cast<std::size_t>(std::clamp(w.vertical, 0, 3))] + "\"" +
           (w.resultLabel ? " font-weight=\"bold\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"" : "") + ">" +
           Escape(w.text) + "</text>\n";
  }

  // North arrow, top right.
  if (picture.northArrow) {
    const double nx = kWidthPx - kMarginPx - 30, ny = kMarginPx + 20;
    const double dir = picture.northDeg * kPi / 180;
    const double ux = std::cos(dir), uy = -std::sin(dir);  // on the sheet
    const auto P = [](double x, double y) { return Px(x) + "," + Px(y); };
    svg += "<g stroke=\"#000000\" fill=\"#000000\">\n<circle cx=\"" + Px(nx) + "\" cy=\"" + Px(ny + 20) +
           "\" r=\"22\" fill=\"none\" stroke-width=\"1\"/>\n";
    svg += "<polygon points=\"" + P(nx + 20 * ux, ny + 20 + 20 * uy) + " " + P(nx - 8 * uy - 12 * ux, ny + 20 + 8 * ux - 12 * uy) +
           " " + P(nx - 4 * ux, ny + 20 - 4 * uy) + " " + P(nx + 8 * uy - 12 * ux, ny + 20 - 8 * ux - 12 * uy) + "\"/>\n";
    svg += "<text x=\"" + Px(nx + 34 * ux) + "\" y=\"" + Px(ny + 20 + 34 * uy) +
           "\" font-size=\"14\" font-weight=\"bold\" stroke=\"none\" text-anchor=\"middle\" dominant-baseline=\"central\">N</text>\n</g>\n";
  }

  // Scale bar, bottom left: four segments, alternately filled.
  const double length = ScaleBarLength(scale);
  const double barPx = length * scale, bx = kMarginPx, by = heightPx - kFooterPx / 2;
  svg += "<g stroke=\"#000000\" stroke-width=\"1\">\n";
  for (int i = 0; i < 4; ++i) {
    svg += "<rect x=\"" + Px(bx + barPx * i / 4) + "\" y=\"" + Px(by - 4) + "\" width=\"" + Px(barPx / 4) +
           "\" height=\"8\" fill=\"" + (i % 2 ? "#ffffff" : "#000000") + "\"/>\n";
  }
  svg += "<text x=\"" + Px(bx) + "\" y=\"" + Px(by + 20) + "\" font-size=\"12\" stroke=\"none\">0</text>\n";
  svg += "<text x=\"" + Px(bx + barPx) + "\" y=\"" + Px(by + 20) + "\" font-size=\"12\" stroke=\"none\" text-anchor=\"middle\">" +
         FormatGeneral(length / 1000) + " m</text>\n</g>\n";

  // Legend, bottom, right of the scale bar.
  double lx = bx + barPx + 80;
  for (const PictureLegend& l : picture.legend) {
    svg += "<line x1=\"" + Px(lx) + "\" y1=\"" + Px(by) + "\" x2=\"" + Px(lx + 28) + "\" y2=\"" + Px(by) + "\" stroke=\"" +
           ColourOnWhite(l.colour) + "\" stroke-width=\"2.5\"" + (l.dashed ? " stroke-dasharray=\"7 4\"" : "") + "/>\n";
    svg += "<text x=\"" + Px(lx + 34) + "\" y=\"" + Px(by) + "\" font-size=\"13\" dominant-baseline=\"central\">" +
           Escape(l.text) + "</text>\n";
    lx += 48 + 8.0 * static_cast<double>(l.text.size());
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace zole::cli
