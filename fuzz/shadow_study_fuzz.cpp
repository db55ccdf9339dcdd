// Buildings decoded from arbitrary bytes (a few lines and circles with thicknesses, bounded
// coordinates) through the way every study takes them: converted to building edges, one
// hourly shadow step traced, and one equal-time sample counted on a small mesh, so that the
// sun model, the outline code and the rasteriser are reached. Run it from the fuzz preset:
//   build/fuzz/fuzz/fuzz_shadow_study -max_len=512 CORPUS

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dxf/drawing.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "shadow/hourly.h"
#include "shadow/shadow_map.h"
#include "study/buildings.h"

namespace {

using namespace zole;

// Reads the bytes in order; zero once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t Short() { return static_cast<std::int16_t>(Byte() | Byte() << 8); }
  // A coordinate of a site up to about 33 m either way, millimetres, with fractions.
  double Coordinate() { return Short() + Byte() / 256.0; }
  bool empty() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr int kMaxEntities = 12;
constexpr int kMeshSide = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  ShadowSite where;
  where.site.latDeg = 20 + in.Byte() % 26;  // the latitudes of Japan and around
  where.site.northDeg = in.Short() / 100.0;
  where.season = static_cast<Season>(in.Byte() % 3);
  where.planeHeight = in.Byte() * 100.0;
  const double hour = 8 + in.Byte() % 33 / 4.0;

  DxfDrawing drawing;
  for (int i = 0; i < kMaxEntities && !in.empty(); ++i) {
    const std::uint8_t kind = in.Byte();
    const double thickness = in.Short();
    if (kind % 2 == 0) {
      TAcadLineBlk line;
      line.layer = "0";
      line.st = {in.Coordinate(), in.Coordinate(), in.Byte() * 10.0};
      line.ed = {in.Coordinate(), in.Coordinate(), in.Byte() * 10.0};
      line.code210 = {0, 0, 1};
      line.thickness = thickness;
      drawing.DxfLines.push_back(line);
    } else {
      TCircleBlk circle;
      circle.layer = "0";
      circle.center = {in.Coordinate(), in.Coordinate(), in.Byte() * 10.0};
      circle.hankei = in.Byte() * 40.0 + in.Byte() / 256.0;
      circle.code210 = {0, 0, 1};
      circle.thickness = thickness;
      drawing.DxfCircles.push_back(circle);
    }
  }
  BuildingFile buildings = BuildingsOf(std::move(drawing), {});
  if (buildings.build.empty()) return 0;

  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = buildings.build;
  const auto extent = HourlyShadowExtent(ws, where);
  (void)TraceShadowStep(ws, ctx, where, hour, in.Byte() % 2 == 0);

  if (!extent) return 0;
  const double span = std::max(extent->xmax - extent->xmin, extent->ymax - extent->ymin);
  if (!(span > 0)) return 0;
  const MeshFrame frame{.side = kMeshSide, .x0 = extent->xmin, .y0 = extent->ymin, .cell = span / (kMeshSide - 1)};
  ShadowCounter counter(kMeshSide);
  std::vector<std::array<Pixel, 4>> batch;
  ShadowQuadBatches(ws.AryBuild, ws.sun, frame, where.planeHeight, hour, batch,
                    [&counter](std::span<const std::array<Pixel, 4>> quads) { counter.Paint(quads); });
  counter.EndInstant();
  // The mesh is 16 MB: one for every run (the counts only ever add up, unsigned).
  static MeshCounts mesh;
  counter.AddTo(mesh);
  return 0;
}
