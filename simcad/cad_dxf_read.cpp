// A DXF file read through the DXF reader into the simulated CAD's drawing database.

#include <map>

#include "dxf/reader.h"
#include "simcad/cad_dxf_io.h"

namespace zole {

namespace {

// Value of group 67 that marks an entity in paper space.
constexpr int kPaperSpace = 1;

// An empty layer name means layer "0".
std::string LayerOf(const std::string& layer) { return layer.empty() ? "0" : layer; }

// Layer and colour shared by every record type. The colour is kept as the record gives it,
// by-layer and by-block values included.
template <typename Record>
CadEntity Common(const Record& r) {
  CadEntity e;
  e.layer = LayerOf(r.layer);
  e.color = r.color;
  return e;
}

template <typename Record>
CadEntity WithLtype(const Record& r) {
  CadEntity e = Common(r);
  if (!r.ltype.empty()) e.ltype = r.ltype;
  return e;
}

CadEntity FromLine(const TAcadLineBlk& r) {
  CadEntity e = WithLtype(r);
  e.thickness = r.thickness;
  e.extrusion = r.code210;
  e.geometry = CadLine{r.st, r.ed};
  return e;
}

CadEntity FromCircle(const TCircleBlk& r) {
  CadEntity e = WithLtype(r);
  e.thickness = r.thickness;
  e.extrusion = r.code210;
  e.geometry = CadCircle{r.center, r.hankei};
  return e;
}

CadEntity FromArc(const TArcBlk& r) {
  CadEntity e = WithLtype(r);
  e.thickness = r.thickness;
  e.extrusion = r.code210;
  e.geometry = CadArc{r.center, r.hankei, r.st, r.ed};
  return e;
}

CadEntity FromPolyline(const TLwpBlk& r, const std::vector<const TLwpEle*>& vertices) {
  CadEntity e = WithLtype(r);
  e.thickness = r.thickness;
  e.extrusion = r.code210;
  CadPolyline p;
  // The group 70 flags decide closed and 3-D. A 3-D polyline is written back as POLYLINE, so
  // lightweight is the opposite of is3d, and 2-D vertices drop z because the elevation holds it.
  p.closed = (r.code70 & kPolylineClosed) != 0;
  p.is3d = (r.code70 & kPolyline3D) != 0;
  p.lightweight = !p.is3d;
  p.elevation = r.Koudo;
  for (const TLwpEle* v : vertices) {
    TAcadPoint point = v->code10;
    if (!p.is3d) point.z = 0;
    p.vertices.push_back(point);
    p.bulges.push_back(v->code42);
  }
  e.geometry = std::move(p);
  return e;
}

CadEntity FromText(const TTextBlk& r) {
  CadEntity e = Common(r);
  e.geometry =
      CadText{r.pt10, r.pt11, r.code40, r.code41, r.code50, r.code72, r.code73, r.str, r.mtflag};
  return e;
}

CadEntity FromEllipse(const TEllipseBlk& r) {
  CadEntity e = WithLtype(r);
  e.extrusion = r.code210;
  e.geometry = CadEllipse{r.center, r.endpoint, r.henpei, r.kaisi, r.owari};
  return e;
}

CadEntity FromInsert(const TInsertBlk& r) {
  CadEntity e = WithLtype(r);
  e.geometry = CadInsert{r.name, r.base, r.scale, r.rotate};
  return e;
}

CadEntity FromFace(const TFaceBlk& r) {
  CadEntity e = WithLtype(r);
  CadFace f;
  f.corners = r.pt;
  // A face with fewer than four corners repeats the third corner as the fourth.
  if (r.count < 4) f.corners[3] = f.corners[2];
  e.geometry = f;
  return e;
}

CadEntity FromPoint(const TPointEnt& r) {
  // Points take only layer and position, so their colour stays by-layer.
  CadEntity e;
  e.layer = LayerOf(r.layer);
  e.geometry = CadPoint{r.pt};
  return e;
}

// The entities of one space (model space, or the block `bname`), in the reader's table order.
std::vector<CadEntity> Entities(
    const std::vector<TAcadLineBlk>& lines, const std::vector<TCircleBlk>& circles,
    const std::vector<TArcBlk>& arcs, const std::vector<TLwpBlk>& polylines,
    const std::vector<TLwpEle>& vertices, const std::vector<TTextBlk>& texts,
    const std::vector<TEllipseBlk>& ellipses, const std::string* bname) {
  // With bname null, records from every owner are taken, but paper-space ones are dropped. With a
  // block name, only that block's records are taken, whatever their group 67.
  const auto here = [&](const auto& r) { return bname == nullptr || r.bname == *bname; };
  const auto modelSpace = [&](const auto& r) {
    return bname != nullptr || r.code67 != kPaperSpace;
  };
  // The output is grouped by type (lines, circles, arcs, polylines, texts, ellipses), not kept in
  // file order.
  std::vector<CadEntity> out;
  for (const auto& r : lines) {
    if (here(r) && modelSpace(r)) out.push_back(FromLine(r));
  }
  for (const auto& r : circles) {
    if (here(r) && modelSpace(r)) out.push_back(FromCircle(r));
  }
  for (const auto& r : arcs) {
    if (here(r) && modelSpace(r)) out.push_back(FromArc(r));
  }
  // Vertices are grouped by their owner's handle. A multimap keeps equal keys in insertion order,
  // so each polyline gets its vertices in the reader's order.
  std::multimap<std::int32_t, const TLwpEle*> byOwner;
  for (const TLwpEle& v : vertices) byOwner.emplace(v.ihand, &v);
  for (const auto& r : polylines) {
    if (!here(r) || !modelSpace(r)) continue;
    std::vector<const TLwpEle*> own;
    const auto [first, last] = byOwner.equal_range(r.ihand);
    for (auto it = first; it != last; ++it) own.push_back(it->second);
    out.push_back(FromPolyline(r, own));
  }
  for (const auto& r : texts) {
    if (here(r) && modelSpace(r)) out.push_back(FromText(r));
  }
  for (const auto& r : ellipses) {
    if (here(r)) out.push_back(FromEllipse(r));
  }
  return out;
}

// These layout blocks are skipped as block definitions.
bool IsLayoutBlock(const std::string& name) {
  return SameName(name, "*Model_Space") || SameName(name, "*Paper_Space") ||
         SameName(name, "$MODEL_SPACE") || SameName(name, "$PAPER_SPACE");
}

CadDrawing FromDxf(const DxfDrawing& d) {
  CadDrawing drawing;
  for (const TLayer& l : d.DxfLayers) {
    CadLayer& layer = drawing.EnsureLayer(l.Name.empty() ? "0" : l.Name);
    // A negative layer colour means the layer is off: -3 gives colour 3, off.
    layer.color = l.color < 0 ? -l.color : l.color;
    layer.on = l.color >= 0;
    if (!l.ltype.empty()) layer.ltype = l.ltype;
  }
  for (const TBlockBlk& b : d.DxfBlocks) {
    if (IsLayoutBlock(b.name)) continue;
    drawing.DefineBlock(
        {b.name, b.base,
         Entities(d.DxfBlockLines, d.DxfBlockCircles, d.DxfBlockArcs, d.DxfBlockPolylines,
                  d.DxfBlockVertices, d.DxfBlockTexts, d.DxfBlockEllipses, &b.name)});
  }
  // Handles follow the order of Add: the grouped entities first, then inserts, faces and points.
  for (CadEntity& e : Entities(d.DxfLines, d.DxfCircles, d.DxfArcs, d.DxfPolylines, d.DxfVertices,
                               d.DxfTexts, d.DxfEllipses, nullptr)) {
    drawing.Add(std::move(e));
  }
  for (const TInsertBlk& r : d.DxfInserts) {
    if (r.code67 != kPaperSpace) drawing.Add(FromInsert(r));
  }
  for (const TFaceBlk& r : d.DxfFaces) {
    if (r.code67 != kPaperSpace) drawing.Add(FromFace(r));
  }
  for (const TPointEnt& r : d.DxfPoints) drawing.Add(FromPoint(r));
  return drawing;
}

}  // namespace

CadFileRead ReadCadFile(const std::filesystem::path& file) {
  DxfReadResult read = ReadDxfFile(file);
  CadFileRead result;
  switch (read.status) {
    case DxfReadStatus::Ok:
      result.drawing = FromDxf(read.drawing);
      break;
    case DxfReadStatus::Missing:
      result.missing = true;
      result.error = "missing";
      break;
    case DxfReadStatus::Busy:
    case DxfReadStatus::Malformed:
    case DxfReadStatus::Truncated:
      // The reader's error text is preferred; its message is used when the error is empty.
      result.error = read.error.empty() ? read.message : read.error;
      break;
  }
  return result;
}

}  // namespace zole
