#pragma once
// What one measuring point sees of the buildings, in closed form: the highest wall in every
// direction. Every building edge, or the part of it above the measuring plane (SeenPart),
// stands as a wall down to the plane. The edge lies on a plane through the point, whose great
// circle the sky map draws as half an ellipse about the centre (elevation h at R cos h, so
// tan h = k cos(phi - foot)). Per azimuth the highest such plane bounds the sky; the envelope
// lists that wall stretch by stretch, and the covered share of the map is
// (1 / 2 pi) * integral of sin^2 h_max over the azimuth (R drops out).
//
// Why edges are enough for solids with sloped faces (a conforming building's roof): in the
// upright half-plane of one azimuth a solid standing on the plane is cut into polygons, each
// covering every elevation from the horizon up to its highest point, and the elevation z / r
// (r > 0, the point outside the solid) is linear-fractional, so over each polygon it is
// highest at a vertex; the vertices are where the half-plane crosses the solid's edges. The
// same holds face by face: along any line across a planar face z / r is monotone, so no
// interior line of a face is seen above the face's boundary. A solid given by the boundaries of
// all its planar faces (eaves, ridges, hips, rakes, steps) is therefore covered exactly; extra
// lines inside a face (a quad's diagonal) change nothing.
//
// Sky between separate masses stays sky; a point ringed by walls all round keeps the sky
// inside the ring. An edge above the point (its plan line through the point, the point between
// its ends) covers the half turn counter-clockwise from its `st` direction up to the zenith; an
// edge with an end straight above the point, or lying on a ray from it, projects to a radial
// line and covers nothing. (At such points the value jumps: the sky factors of a point refuse
// them.)
//
// Method: the switch azimuths between two walls are where their sinusoids meet (closed form),
// and over a stretch with one wall on top sin^2 h has the closed integral
// theta - n_z atan2(n_z sin theta, cos theta) (n the plane's unit normal). No sampling and no
// iteration. Cost: O(n log n + n k) for n edges with at most k of them seen in one direction.
//
//   SkyEnvelope e = TraceSkyEnvelope(edges, point, plane, ctx);
//   if (!e.stopped) show(e.ExactPercent());
//
// No progress bar moves; ctx.running() is tested after processEvents() at the start and every
// 1024 edges, and a stop gives stopped = true with nothing else.

#include <span>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"

namespace zole {

// One edge's wall: the plane through the point and the edge.
struct SkyWall {
  double nx = 0, ny = 0, nz = 0;  // unit normal, nz >= 0, its horizontal part pointing away from the edge
  double foot = 0;                // azimuth where the plane stands highest (radians, drawing frame)
  double from = 0;                // the azimuths the edge spans: [from, from + width], from in [0, 2 pi)
  double width = 0;
  // cos h of the plane at azimuth phi: the sky map's radius there as a share of R. The plane's
  // whole great circle is an ellipse about the centre, R nz across the foot's direction and R
  // along the other; 0 for an upright plane (nz 0).
  double MapRadius(double phi) const;
};

// The highest wall over [from, to], radians, 0 <= from < to <= 2 pi.
struct EnvelopePiece {
  double from = 0;
  double to = 0;
  int wall = 0;
};

struct SkyEnvelope {
  std::vector<SkyWall> walls;
  std::vector<EnvelopePiece> pieces;  // by azimuth; an azimuth in no piece sees no wall
  double covered = 0;                 // integral of sin^2 h_max over the pieces (radians)
  bool stopped = false;
  // The exact sky factor, percent: 100 (1 - covered / 2 pi), within [0, 100].
  double ExactPercent() const;
  // Whether some wall stands in every direction (the point may be walled in).
  bool CoversEveryAzimuth() const;
};

// The walls of the edges `build` seen from `point` above `plane` (drawing units), and their
// envelope.
SkyEnvelope TraceSkyEnvelope(std::span<const TLineEnt> build, const TAcadPoint& point, double plane,
                             RunContext& ctx);

}  // namespace zole
