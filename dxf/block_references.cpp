#include "dxf/block_references.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "dxf/names.h"
#include "dxf/segments.h"
#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr int kPaperSpace = 1;
constexpr long double kRadiansPerDegree = kPiL / 180;
// Relative: a plane whose two axes a placement scales alike within this stays a plane in which
// circles are circles (a scale typed 1.0000000001 is still uniform).
constexpr long double kSimilar = 1e-9L;

long double Dot(const TAcadPoint& a, const TAcadPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
long double Length(const TAcadPoint& v) { return std::sqrt(Dot(v, v)); }

// The object coordinate system of an extrusion direction (the arbitrary-axis algorithm).
struct Frame {
  TAcadPoint ax, ay, az;
};
Frame FrameOf(const TAcadPoint& n) {
  return {OcsToWcs({1, 0, 0}, n), OcsToWcs({0, 1, 0}, n), OcsToWcs({0, 0, 1}, n)};
}
TAcadPoint ToObject(const TAcadPoint& p, const Frame& f) { return {Dot(p, f.ax), Dot(p, f.ay), Dot(p, f.az)}; }

// p -> linear * p + shift, in world coordinates.
struct Placement {
  std::array<TAcadPoint, 3> columns{TAcadPoint{1, 0, 0}, TAcadPoint{0, 1, 0}, TAcadPoint{0, 0, 1}};
  TAcadPoint shift{};

  TAcadPoint Linear(const TAcadPoint& v) const {
    return AddPoint(AddPoint(ScalePoint(columns[0], v.x), ScalePoint(columns[1], v.y)), ScalePoint(columns[2], v.z));
  }
  TAcadPoint Apply(const TAcadPoint& p) const { return AddPoint(Linear(p), shift); }
  // This placement after `inner`.
  Placement After(const Placement& inner) const {
    return {{Linear(inner.columns[0]), Linear(inner.columns[1]), Linear(inner.columns[2])}, Apply(inner.shift)};
  }
};

// A block's coordinates to its reference's parent: less the block's base point, scaled, turned
// by the rotation, moved to the insertion point (and the copy's column and row), then from the
// reference's object coordinates to the parent's.
Placement PlacementOf(const TInsertBlk& r, const TAcadPoint& blockBase, int column, int row) {
  const long double a = r.rotate * kRadiansPerDegree;
  const long double c = std::cos(a), s = std::sin(a);
  const Frame f = FrameOf(r.code210);
  const auto objectToWorld = [&](long double x, long double y, long double z) {
    return AddPoint(AddPoint(ScalePoint(f.ax, x), ScalePoint(f.ay, y)), ScalePoint(f.az, z));
  };
  Placement p;
  p.columns = {objectToWorld(c * r.scale.x, s * r.scale.x, 0), objectToWorld(-s * r.scale.y, c * r.scale.y, 0),
               objectToWorld(0, 0, r.scale.z)};
  const long double dx = column * static_cast<long double>(r.columnSpacing);
  const long double dy = row * static_cast<long double>(r.rowSpacing);
  const TAcadPoint at = objectToWorld(r.base.x + c * dx - s * dy, r.base.y + s * dx + c * dy, r.base.z);
  p.shift = SubPoint(at, p.Linear(blockBase));
  return p;
}

// How a placement carries the plane of an object coordinate system: when it scales the plane's
// two axes alike and keeps the extrusion across it, circles stay circles in the new system.
struct PlaneImage {
  TAcadPoint normal;    // the new extrusion direction
  long double scale;    // lengths in the plane
  long double rise;     // lengths along the extrusion (signed: a mirror across the plane)
};
std::optional<PlaneImage> ImageOfPlane(const Placement& p, const Frame& f) {
  const TAcadPoint u = p.Linear(f.ax), v = p.Linear(f.ay), w = p.Linear(f.az);
  const long double su = Length(u), sv = Length(v);
  const TAcadPoint c = CrossProduct(u, v);
  const long double sc = Length(c), sw = Length(w);
  if (!(su > 0) || !(sv > 0) || !(sw > 0) || !std::isfinite(su * sv * sw)) return std::nullopt;
  if (std::fabs(su - sv) > kSimilar * std::max(su, sv) || std::fabs(Dot(u, v)) > kSimilar * su * sv ||
      Length(CrossProduct(w, c)) > kSimilar * sw * sc) {
    return std::nullopt;
  }
  const TAcadPoint n = ScalePoint(c, 1 / sc);
  return PlaneImage{n, su, Dot(w, n)};
}

// The thickness of a placed entity along its placed extrusion.
void PlaceThickness(const Placement& p, TAcadPoint& extrusion, double& thickness) {
  const TAcadPoint w = p.Linear(Normalize(extrusion));
  const long double length = Length(w);
  if (!(length > 0)) return;
  extrusion = ScalePoint(w, 1 / length);
  thickness = static_cast<double>(thickness * length);
}

// An angle of an object system carried into the placed one, degrees.
double PlaceAngle(const Placement& p, const Frame& from, const Frame& to, double degrees) {
  const long double a = degrees * kRadiansPerDegree;
  const TAcadPoint d = p.Linear(AddPoint(ScalePoint(from.ax, std::cos(a)), ScalePoint(from.ay, std::sin(a))));
  return static_cast<double>(std::atan2(Dot(d, to.ay), Dot(d, to.ax)) / kRadiansPerDegree);
}

// What a reference hands down to the entities of its block.
struct Inherited {
  std::string layer;
  SmallInt color = kColorByLayer;
  std::string ltype;
};

template <class Record>
void Inherit(Record& r, const Inherited& from) {
  if (SameName(r.layer, "0")) r.layer = from.layer;
  if constexpr (requires { r.color; }) {
    if (r.color == kColorByBlock) r.color = from.color;
  }
  if constexpr (requires { r.ltype; }) {
    if (SameName(r.ltype, "BYBLOCK")) r.ltype = from.ltype;
  }
  r.bname.clear();
}

// The entities of one block, by table.
struct BlockContents {
  TAcadPoint base;
  std::vector<std::size_t> lines, circles, arcs, polylines, texts, ellipses, inserts;
};

class Expander {
 public:
  explicit Expander(DxfDrawing& d) : d_(d) {
    for (const TBlockBlk& b : d.DxfBlocks) blocks_.try_emplace(AsciiUpper(b.name)).first->second.base = b.base;
    Index(d.DxfBlockLines, &BlockContents::lines);
    Index(d.DxfBlockCircles, &BlockContents::circles);
    Index(d.DxfBlockArcs, &BlockContents::arcs);
    Index(d.DxfBlockPolylines, &BlockContents::polylines);
    Index(d.DxfBlockTexts, &BlockContents::texts);
    Index(d.DxfBlockEllipses, &BlockContents::ellipses);
    Index(d.DxfBlockInserts, &BlockContents::inserts);
    for (std::size_t i = 0; i < d.DxfBlockVertices.size(); ++i) verticesOf_[d.DxfBlockVertices[i].ihand].push_back(i);
  }

  // The entities the reference adds, or why it is left out. `depth` counts the reference itself.
  std::variant<long long, std::string> Count(const TInsertBlk& r, int depth) {
    for (const long double s : {r.scale.x, r.scale.y, r.scale.z}) {
      if (!std::isfinite(s) || s == 0) return std::string("a scale of 0 or not a number");
    }
    const auto contents = Contents(r.name);
    if (const auto* why = std::get_if<std::string>(&contents)) return *why;
    const Measure& m = std::get<Measure>(contents);
    if (depth + m.height > kMaxBlockNesting) {
      return std::string("blocks nested deeper than ") + std::to_string(kMaxBlockNesting);
    }
    const long long copies = static_cast<long long>(Copies(r.columns)) * Copies(r.rows);
    return m.entities > kMaxExpandedEntities / copies ? kMaxExpandedEntities + 1 : m.entities * copies;
  }

  // Appends the placed entities of a reference that Count accepted.
  void Place(const TInsertBlk& r, const Placement& outer, const Inherited& inherited) {
    const BlockContents& b = blocks_.at(AsciiUpper(r.name));
    for (int row = 0; row < Copies(r.rows); ++row) {
      for (int column = 0; column < Copies(r.columns); ++column) {
        PlaceCopy(b, outer.After(PlacementOf(r, b.base, column, row)), inherited);
      }
    }
  }

 private:
  static int Copies(SmallInt count) { return std::max<int>(1, count); }

  // A block's entities through every level (at most kMaxExpandedEntities + 1) and how many
  // levels of blocks lie inside it; worked out once per block.
  struct Measure {
    long long entities = 0;
    int height = 0;
  };
  std::variant<Measure, std::string> Contents(const std::string& name) {
    const std::string key = AsciiUpper(name);
    if (const auto known = measured_.find(key); known != measured_.end()) return known->second;
    const auto found = blocks_.find(key);
    if (found == blocks_.end()) return std::string("no such block");
    for (const std::string& open : open_) {
      if (open == key) return std::string("the block contains itself");
    }
    if (open_.size() > static_cast<std::size_t>(kMaxBlockNesting)) {
      return std::string("blocks nested deeper than ") + std::to_string(kMaxBlockNesting);
    }
    const BlockContents& b = found->second;
    Measure m{static_cast<long long>(b.lines.size() + b.circles.size() + b.arcs.size() + b.polylines.size() +
                                     b.texts.size() + b.ellipses.size()),
              0};
    open_.push_back(key);
    for (const std::size_t i : b.inserts) {
      const auto inner = Count(d_.DxfBlockInserts[i], 1);
      if (const auto* why = std::get_if<std::string>(&inner)) {
        open_.pop_back();
        return *why;
      }
      m.entities = std::min(m.entities + std::get<long long>(inner), kMaxExpandedEntities + 1);
      m.height = std::max(m.height, 1 + std::get<Measure>(Contents(d_.DxfBlockInserts[i].name)).height);
    }
    open_.pop_back();
    measured_.emplace(key, m);
    return m;
  }

  template <class Record>
  void Index(const std::vector<Record>& table, std::vector<std::size_t> BlockContents::*list) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      const auto found = blocks_.find(AsciiUpper(table[i].bname));
      if (found != blocks_.end()) (found->second.*list).push_back(i);
    }
  }

  void PlaceCopy(const BlockContents& b, const Placement& p, const Inherited& inherited) {
    // Copies, not references: the tables grow while the block's entities are read.
    for (const std::size_t i : b.lines) {
      TAcadLineBlk l = d_.DxfBlockLines[i];
      Inherit(l, inherited);
      PlaceLine(l, p);
    }
    for (const std::size_t i : b.circles) PlaceRound(d_.DxfBlockCircles[i], &DxfDrawing::DxfCircles, p, inherited);
    for (const std::size_t i : b.arcs) PlaceRound(d_.DxfBlockArcs[i], &DxfDrawing::DxfArcs, p, inherited);
    for (const std::size_t i : b.polylines) PlacePolyline(i, p, inherited);
    for (const std::size_t i : b.ellipses) PlaceEllipse(d_.DxfBlockEllipses[i], p, inherited);
    for (const std::size_t i : b.texts) PlaceText(d_.DxfBlockTexts[i], p, inherited);
    for (const std::size_t i : b.inserts) {
      TInsertBlk inner = d_.DxfBlockInserts[i];
      // Blocks of nothing are passed by: a chain of them must not cost a walk through each copy.
      if (std::get<Measure>(Contents(inner.name)).entities == 0) continue;
      Inherit(inner, inherited);
      Place(inner, p, {inner.layer, inner.color, inner.ltype});
    }
  }

  void PlaceLine(TAcadLineBlk l, const Placement& p) {
    l.st = p.Apply(l.st);
    l.ed = p.Apply(l.ed);
    PlaceThickness(p, l.code210, l.thickness);
    d_.DxfLines.push_back(std::move(l));
  }

  // A curve the placement does not keep round: its chords as an acquisition cuts them, placed.
  template <class Record>
  void PlaceChords(const Record& r, std::vector<Record> DxfDrawing::*table, const Placement& p,
                   const Inherited& inherited, const std::vector<TLwpEle>& vertices = {}) {
    DxfDrawing alone;
    (alone.*table).push_back(r);
    alone.DxfVertices = vertices;
    ConvertCirclesAndArcs(alone, kChordsPerTurn);
    ConvertEllipses(alone, kChordsPerTurn);
    ConvertPolylines(alone, kChordsPerTurn);
    for (TAcadLineBlk& chord : alone.DxfLines) {
      chord.layer = r.layer;
      chord.ltype = r.ltype;
      chord.color = r.color;
      Inherit(chord, inherited);
      PlaceLine(std::move(chord), p);
    }
  }

  // A circle or an arc: still one where the placement keeps its plane round, else its chords.
  template <class Round>
  void PlaceRound(Round r, std::vector<Round> DxfDrawing::*table, const Placement& p, const Inherited& inherited) {
    const Frame from = FrameOf(r.code210);
    const auto image = ImageOfPlane(p, from);
    if (!image) return PlaceChords(r, table, p, inherited);
    const Frame to = FrameOf(image->normal);
    Inherit(r, inherited);
    r.center = ToObject(p.Apply(OcsToWcs(r.center, r.code210)), to);
    r.hankei = static_cast<double>(r.hankei * image->scale);
    if constexpr (std::is_same_v<Round, TArcBlk>) {
      r.st = PlaceAngle(p, from, to, r.st);
      r.ed = PlaceAngle(p, from, to, r.ed);
    }
    r.thickness = static_cast<double>(r.thickness * image->rise);
    r.code210 = image->normal;
    (d_.*table).push_back(std::move(r));
  }

  void PlacePolyline(std::size_t index, const Placement& p, const Inherited& inherited) {
    TLwpBlk pl = d_.DxfBlockPolylines[index];
    std::vector<TLwpEle> vertices;
    if (const auto found = verticesOf_.find(pl.ihand); found != verticesOf_.end()) {
      for (const std::size_t i : found->second) vertices.push_back(d_.DxfBlockVertices[i]);
    }
    const bool flat = (pl.code70 & kPolyline3D) == 0;
    const Frame from = FrameOf(pl.code210);
    const auto image = flat ? ImageOfPlane(p, from) : std::nullopt;
    if (flat && !image) {
      for (TLwpEle& v : vertices) v.ihand = 0;
      pl.ihand = 0;
      return PlaceChords(pl, &DxfDrawing::DxfPolylines, p, inherited, vertices);
    }
    Inherit(pl, inherited);
    pl.ihand = static_cast<std::int32_t>(d_.DxfPolylines.size());
    if (flat) {
      const Frame to = FrameOf(image->normal);
      for (std::size_t k = 0; k < vertices.size(); ++k) {
        const TAcadPoint at = ToObject(
            p.Apply(OcsToWcs({vertices[k].code10.x, vertices[k].code10.y, pl.Koudo}, pl.code210)), to);
        if (k == 0) pl.Koudo = static_cast<double>(at.z);
        vertices[k].code10 = {at.x, at.y, 0};
      }
      pl.thickness = static_cast<double>(pl.thickness * image->rise);
      pl.code210 = image->normal;
    } else {
      for (TLwpEle& v : vertices) v.code10 = p.Apply(v.code10);
      PlaceThickness(p, pl.code210, pl.thickness);
    }
    for (TLwpEle& v : vertices) {
      v.ihand = pl.ihand;
      d_.DxfVertices.push_back(v);
    }
    d_.DxfPolylines.push_back(std::move(pl));
  }

  void PlaceEllipse(TEllipseBlk e, const Placement& p, const Inherited& inherited) {
    // The ellipse's own axes: the major axis and the minor one at a right angle in its plane.
    const TAcadPoint major = Normalize(e.endpoint);
    const TAcadPoint normal = Normalize(e.code210);
    const Frame axes{major, CrossProduct(normal, major), normal};
    const auto image = ImageOfPlane(p, axes);
    if (!image) return PlaceChords(e, &DxfDrawing::DxfEllipses, p, inherited);
    Inherit(e, inherited);
    e.center = p.Apply(e.center);
    e.endpoint = p.Linear(e.endpoint);
    e.code210 = image->normal;
    d_.DxfEllipses.push_back(std::move(e));
  }

  void PlaceText(TTextBlk t, const Placement& p, const Inherited& inherited) {
    Inherit(t, inherited);
    const TAcadPoint u = p.Linear({1, 0, 0}), v = p.Linear({0, 1, 0});
    const long double a = t.code50 * kRadiansPerDegree;
    const TAcadPoint dir = p.Linear({std::cos(a), std::sin(a), 0});
    t.pt10 = p.Apply(t.pt10);
    t.pt11 = p.Apply(t.pt11);
    t.code40 = static_cast<double>(t.code40 * Length(v));
    if (Length(v) > 0) t.code41 = static_cast<double>(t.code41 * Length(u) / Length(v));
    t.code50 = static_cast<double>(std::atan2(dir.y, dir.x) / kRadiansPerDegree);
    d_.DxfTexts.push_back(std::move(t));
  }

  DxfDrawing& d_;
  std::map<std::string, BlockContents> blocks_;  // by the name in upper case
  std::unordered_map<std::int32_t, std::vector<std::size_t>> verticesOf_;
  std::map<std::string, Measure> measured_;
  std::vector<std::string> open_;  // the blocks being measured, outermost first
};

void CountLeftOut(std::vector<LeftOutReferences>& groups, const TInsertBlk& r, const std::string& reason) {
  for (LeftOutReferences& g : groups) {
    if (g.block == r.name && g.layer == r.layer && g.reason == reason) {
      ++g.count;
      return;
    }
  }
  groups.push_back({r.name, r.layer, reason, 1});
}

}  // namespace

std::vector<LeftOutReferences> ExpandBlockReferences(DxfDrawing& drawing) {
  std::vector<LeftOutReferences> leftOut;
  if (drawing.DxfInserts.empty()) return leftOut;
  Expander expander(drawing);
  std::vector<TInsertBlk> kept;
  long long budget = kMaxExpandedEntities;
  // The references are moved out first: placing them appends to the tables they would be read from.
  std::vector<TInsertBlk> references = std::move(drawing.DxfInserts);
  drawing.DxfInserts.clear();
  for (TInsertBlk& r : references) {
    if (r.code67 == kPaperSpace) {
      kept.push_back(std::move(r));
      continue;
    }
    const auto count = expander.Count(r, 1);
    std::string reason;
    if (const auto* why = std::get_if<std::string>(&count)) {
      reason = *why;
    } else if (std::get<long long>(count) > budget) {
      reason = "more than " + std::to_string(kMaxExpandedEntities) + " entities in the drawing's references";
    }
    if (!reason.empty()) {
      CountLeftOut(leftOut, r, reason);
      kept.push_back(std::move(r));
      continue;
    }
    budget -= std::get<long long>(count);
    expander.Place(r, Placement{}, {r.layer, r.color, r.ltype});
  }
  drawing.DxfInserts = std::move(kept);
  return leftOut;
}

std::string LeftOutReferencesText(const LeftOutReferences& group) {
  return "INSERT of block " + group.block + " on layer " + group.layer + " (" + std::to_string(group.count) +
         "): " + group.reason + "; not computed";
}

}  // namespace zole
