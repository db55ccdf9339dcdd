#include "sky/sky_envelope.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/primitives.h"
#include "sky/sky_map.h"

namespace zole {

namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr double kHalfPi = kPi / 2;
constexpr int kEdgesBetweenStops = 1024;
// Two walls whose elevations differ by less than this (relative) at an azimuth count as level
// there; the next order decides. Switch azimuths closer than kSameAzimuth are one event.
constexpr double kLevel = 1e-12;
constexpr double kSameAzimuth = 1e-12;

using Wall = SkyWall;

double WrapPi(double a) { return std::remainder(a, kTwoPi); }  // [-pi, pi]

double Wrap2Pi(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a = 0;
  return a;
}

std::optional<Wall> MakeWall(const TLineEnt& e, const TAcadPoint& o, double plane) {
  const double ax = static_cast<double>(e.st.x - o.x), ay = static_cast<double>(e.st.y - o.y);
  const double az = static_cast<double>(e.st.z) - plane;
  const double bx = static_cast<double>(e.ed.x - o.x), by = static_cast<double>(e.ed.y - o.y);
  const double bz = static_cast<double>(e.ed.z) - plane;
  const double planCross = ax * by - ay * bx;
  Wall w;
  if (planCross == 0) {
    // The plan line runs through the point: a radial line, or the half turn over the zenith.
    if (ax * bx + ay * by >= 0) return std::nullopt;
    const double ux = bx - ax, uy = by - ay, u = std::hypot(ux, uy);
    w.nx = -uy / u;
    w.ny = ux / u;
    w.nz = 0;
    w.foot = std::atan2(-w.ny, -w.nx);
    w.from = Wrap2Pi(std::atan2(ay, ax));
    w.width = kPi;
    return w;
  }
  double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = planCross;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (nz < 0) {
    nx = -nx;
    ny = -ny;
    nz = -nz;
  }
  w.nx = nx / len;
  w.ny = ny / len;
  w.nz = nz / len;
  w.foot = std::atan2(-w.ny, -w.nx);
  const double ta = std::clamp(WrapPi(std::atan2(ay, ax) - w.foot), -kHalfPi, kHalfPi);
  const double tb = std::clamp(WrapPi(std::atan2(by, bx) - w.foot), -kHalfPi, kHalfPi);
  w.from = Wrap2Pi(w.foot + std::min(ta, tb));
  w.width = std::fabs(ta - tb);
  if (w.width <= 0) return std::nullopt;
  return w;
}

// Antiderivative of sin^2 h over the azimuth, theta measured from the wall's foot.
double Primitive(const Wall& w, double theta) {
  theta = std::clamp(theta, -kHalfPi, kHalfPi);
  return theta - w.nz * std::atan2(w.nz * std::sin(theta), std::cos(theta));
}

double Covered(const Wall& w, double phi1, double phi2) {
  const double t1 = WrapPi(phi1 - w.foot);
  return Primitive(w, t1 + (phi2 - phi1)) - Primitive(w, t1);
}

// j's elevation minus i's has the sign of dir(phi) . D with D below.
void Difference(const Wall& i, const Wall& j, double& dx, double& dy) {
  dx = j.nz * i.nx - i.nz * j.nx;
  dy = j.nz * i.ny - i.nz * j.ny;
}

// Whether j stands above i just after azimuth phi.
bool Above(const Wall& j, const Wall& i, double phi) {
  double dx, dy;
  Difference(i, j, dx, dy);
  const double c = std::cos(phi), s = std::sin(phi);
  const double v = c * dx + s * dy;
  if (std::fabs(v) > kLevel * std::hypot(dx, dy)) return v > 0;
  return -s * dx + c * dy > 0;
}

// The azimuth in (phi, phi + 2 pi] where j rises above i; none when their planes coincide.
std::optional<double> Overtakes(const Wall& j, const Wall& i, double phi) {
  double dx, dy;
  Difference(i, j, dx, dy);
  if (dx == 0 && dy == 0) return std::nullopt;
  const double rise = std::atan2(dy, dx) - kHalfPi;
  double ahead = Wrap2Pi(rise - phi);
  if (ahead == 0) ahead = kTwoPi;
  return phi + ahead;
}

int Highest(const std::vector<Wall>& walls, const std::vector<int>& among, double phi) {
  int best = among.front();
  for (int k : among) {
    if (k != best && Above(walls[static_cast<std::size_t>(k)], walls[static_cast<std::size_t>(best)], phi)) best = k;
  }
  return best;
}

// The covered integral over [a, b] of the upper envelope of the walls seen there; the envelope's
// pieces are appended to `pieces`.
double CoveredStretch(const std::vector<Wall>& walls, const std::vector<int>& active, double a, double b,
                      std::vector<int>& tied, std::vector<EnvelopePiece>& pieces) {
  double sum = 0;
  double phi = a;
  int cur = Highest(walls, active, a);
  const auto piece = [&](double to) {
    sum += Covered(walls[static_cast<std::size_t>(cur)], phi, to);
    if (to > phi) pieces.push_back({phi, to, cur});
  };
  const std::size_t cap = 2 * active.size() + 4;
  for (std::size_t step = 0; step < cap; ++step) {
    const Wall& w = walls[static_cast<std::size_t>(cur)];
    double next = b;
    for (int k : active) {
      if (k == cur) continue;
      if (auto t = Overtakes(walls[static_cast<std::size_t>(k)], w, phi); t && *t < next) next = *t;
    }
    piece(next);
    if (next >= b) return sum;
    // Every wall rising within the same azimuth competes; the one on top just after it wins.
    tied.clear();
    tied.push_back(cur);
    for (int k : active) {
      if (k == cur) continue;
      if (auto t = Overtakes(walls[static_cast<std::size_t>(k)], w, phi); t && *t <= next + kSameAzimuth) {
        tied.push_back(k);
      }
    }
    phi = next;
    cur = Highest(walls, tied, phi);
  }
  // Not reached for exact arithmetic (each pair changes places at most once in a stretch).
  piece(b);
  return sum;
}

struct Event {
  double at = 0;
  int wall = 0;
  bool opens = false;
};

}  // namespace

double SkyWall::MapRadius(double phi) const {
  if (nz <= 0) return 0;
  const double c = std::cos(phi - foot);
  return nz / std::sqrt(nz * nz + (nx * nx + ny * ny) * c * c);
}

double SkyEnvelope::ExactPercent() const { return std::clamp(100 * (1 - covered / kTwoPi), 0.0, 100.0); }

bool SkyEnvelope::CoversEveryAzimuth() const {
  double reached = 0;
  for (const EnvelopePiece& p : pieces) {
    if (p.from > reached + kSameAzimuth) return false;
    reached = std::max(reached, p.to);
  }
  return reached >= kTwoPi - kSameAzimuth;
}

SkyEnvelope TraceSkyEnvelope(std::span<const TLineEnt> build, const TAcadPoint& point, double plane,
                             RunContext& ctx) {
  SkyEnvelope out;
  std::vector<Wall>& walls = out.walls;
  walls.reserve(build.size());
  for (std::size_t i = 0; i < build.size(); ++i) {
    if (i % kEdgesBetweenStops == 0) {
      ctx.processEvents();
      if (!ctx.running()) {
        out.stopped = true;
        return out;
      }
    }
    const std::optional<TLineEnt> e = SeenPart(build[i], plane);
    if (!e) continue;
    if (auto w = MakeWall(*e, point, plane)) walls.push_back(*w);
  }

  std::vector<Event> events;
  events.reserve(2 * walls.size());
  std::vector<int> active;
  std::vector<int> slot(walls.size(), -1);
  const auto open = [&](int k) {
    slot[static_cast<std::size_t>(k)] = static_cast<int>(active.size());
    active.push_back(k);
  };
  const auto close = [&](int k) {
    const int at = slot[static_cast<std::size_t>(k)];
    if (at < 0) return;
    const int last = active.back();
    active[static_cast<std::size_t>(at)] = last;
    slot[static_cast<std::size_t>(last)] = at;
    active.pop_back();
    slot[static_cast<std::size_t>(k)] = -1;
  };
  for (std::size_t k = 0; k < walls.size(); ++k) {
    const int ki = static_cast<int>(k);
    const double to = walls[k].from + walls[k].width;
    events.push_back({walls[k].from, ki, true});
    if (to >= kTwoPi) {
      open(ki);  // seen across azimuth 0
      events.push_back({to - kTwoPi, ki, false});
    } else {
      events.push_back({to, ki, false});
    }
  }
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.at < y.at; });

  double covered = 0;
  double at = 0;
  std::vector<int> tied;
  std::size_t i = 0;
  while (i < events.size()) {
    const double x = events[i].at;
    if (x > at && !active.empty()) covered += CoveredStretch(walls, active, at, x, tied, out.pieces);
    // Close before opening, so that a wall ending where another begins leaves the stretch.
    std::size_t j = i;
    for (; j < events.size() && events[j].at == x; ++j) {
      if (!events[j].opens) close(events[j].wall);
    }
    for (std::size_t k = i; k < j; ++k) {
      if (events[k].opens) open(events[k].wall);
    }
    at = x;
    i = j;
  }
  if (at < kTwoPi && !active.empty()) covered += CoveredStretch(walls, active, at, kTwoPi, tied, out.pieces);

  out.covered = covered;
  return out;
}

}  // namespace zole
