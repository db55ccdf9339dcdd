#include "geometry/crossing_candidates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "geometry/primitives.h"

namespace zole {

namespace {

// The reach is this fraction of a cell: small enough to add few cells to a path, large
// enough that the rounding bound of the crossing arithmetic stays tight.
constexpr double kReachPerCell = 1.0 / 256;
// Beyond this angle the rounding bound says little; every pair is tested instead.
constexpr double kWidestRiskyAngle = 1e-4;
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

CrossingCandidates::CrossingCandidates(std::span<const TLineEnt> longer)
    : longer_(longer),
      kind_(longer.size(), Kind::Zero),
      bounds_(longer.size()),
      length_(longer.size(), 0),
      grid_(GridBox{}, 1, 1),
      bucketOf_(longer.size(), 0),
      family_(longer.size(), kGeneral),
      stamp_(longer.size(), 0) {
  const std::size_t n = longer.size();
  if (n >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("CrossingCandidates: too many segments");
  }
  GridBox box{kInf, kInf, -kInf, -kInf};
  double lengths = 0;
  std::size_t gridded = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TLineEnt& e = longer[i];
    if (!InDoubleRange(e.st) || !InDoubleRange(e.ed)) {
      // NaN and infinite ends as well: the crossing test is not worth reasoning about there.
      kind_[i] = Kind::Outsized;
      outsized_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    // The crossing test's own direction vector; when it is zero the test fails for any pair.
    if (e.ed.x - e.st.x == 0 && e.ed.y - e.st.y == 0) continue;
    kind_[i] = Kind::Gridded;
    const auto x1 = static_cast<double>(e.st.x);
    const auto y1 = static_cast<double>(e.st.y);
    const auto x2 = static_cast<double>(e.ed.x);
    const auto y2 = static_cast<double>(e.ed.y);
    GridBox& b = bounds_[i];
    b = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    box.xmin = std::min(box.xmin, b.xmin);
    box.ymin = std::min(box.ymin, b.ymin);
    box.xmax = std::max(box.xmax, b.xmax);
    box.ymax = std::max(box.ymax, b.ymax);
    length_[i] = std::hypot(x2 - x1, y2 - y1);
    lengths += length_[i];
    ++gridded;
  }
  if (gridded == 0) return;

  // Cells about as long as the mean segment keep the paths short and the memory linear.
  const double w = box.xmax - box.xmin;
  const double h = box.ymax - box.ymin;
  const auto count = static_cast<double>(gridded);
  const double cell = std::max({lengths / count / 2, std::sqrt(w * h / count) / 2, std::max(w, h) / count,
                                std::numeric_limits<double>::min()});
  grid_ = CellGrid(box, cell, 4 * gridded + 64);
  reach_ = grid_.CellSize() * kReachPerCell;
  for (std::size_t i = 0; i < n; ++i) {
    if (kind_[i] != Kind::Gridded) continue;
    const TLineEnt& e = longer[i];
    grid_.ForEachCellNear(static_cast<double>(e.st.x), static_cast<double>(e.st.y), static_cast<double>(e.ed.x),
                          static_cast<double>(e.ed.y), reach_ / 2,
                          [&](std::size_t c) { grid_.Add(c, static_cast<std::uint32_t>(i)); });
  }
  BuildFamilies(box, reach_);
}

// The crossing test computes d = b x a, t = (e x b) / d and u = (e x a) / d from differences
// of the ends, each product within 2 eps of its exact value relative to |a||b|, |e||b| and
// |e||a|. For an accepted pair the exact crossing lies on neither segment by more than the
// errors of t and u, so two segments farther apart than the reach g can only be accepted
// when sin(angle) <= K (2|e| + |a| + |b|) / (g - (|a| + |b|) eps / 2), with K = 4 eps (twice
// the bound), and then both ends of each lie within 2 R S + 2 K R of the other's line. All
// lengths are at most R, the diagonal of the segments' box.
void CrossingCandidates::BuildFamilies(const GridBox& box, double reach) {
  const auto eps = static_cast<double>(std::numeric_limits<long double>::epsilon());
  const double k = 4 * eps;
  const double r = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
  const double denominator = reach - r * eps;
  const double s = 4 * k * r / denominator;
  if (!(denominator > 0) || !(s < kWidestRiskyAngle)) {
    allPairs_ = true;
    return;
  }
  const double h = 2 * r * s + 2 * k * r;
  // Bucket widths: twice the spread of a risky pair, plus the rounding of the double
  // arithmetic below (an angle to 1e-15, an offset to 1e-12 of R).
  const double widest = std::max(2 * (1.01 * s + 1e-15), 1e-13);
  const auto dirBuckets = static_cast<std::int64_t>(std::ceil(kPi / widest));
  const double dirWidth = kPi / static_cast<double>(dirBuckets);
  const double offsetWidth = 2 * (h + 1.01 * r * dirWidth) + 1e-12 * r + 1e-12;
  const double cx = (box.xmin + box.xmax) / 2;
  const double cy = (box.ymin + box.ymax) / 2;

  for (std::size_t i = 0; i < longer_.size(); ++i) {
    if (kind_[i] != Kind::Gridded) continue;
    const TLineEnt& e = longer_[i];
    const long double ax = e.ed.x - e.st.x;
    const long double ay = e.ed.y - e.st.y;
    // Exactly horizontal pairs (and exactly vertical ones) have d = 0 and never cross.
    const std::uint8_t family = ay == 0 ? kHorizontal : ax == 0 ? kVertical : kGeneral;
    double phi = std::atan2(static_cast<double>(ay), static_cast<double>(ax));
    if (phi < 0) phi += kPi;
    if (phi >= kPi) phi -= kPi;
    if (phi < 0) phi = 0;
    const auto dir = std::min(static_cast<std::int64_t>(std::floor(phi / dirWidth)), dirBuckets - 1);
    const double mx = static_cast<double>((e.st.x + e.ed.x) / 2);
    const double my = static_cast<double>((e.st.y + e.ed.y) / 2);
    const double rho = (my - cy) * std::cos(phi) - (mx - cx) * std::sin(phi);
    family_[i] = family;
    items_.push_back(Item{dir, static_cast<std::int64_t>(std::floor(rho / offsetWidth)), family,
                          static_cast<std::uint32_t>(i)});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.dir, a.offset, a.family, a.segment) < std::tie(b.dir, b.offset, b.family, b.segment);
  });
  for (std::size_t k0 = 0; k0 < items_.size();) {
    std::size_t k1 = k0;
    std::size_t general = k0;
    while (k1 < items_.size() && items_[k1].dir == items_[k0].dir && items_[k1].offset == items_[k0].offset) {
      if (items_[k1].family == kGeneral) general = k1 + 1;
      bucketOf_[items_[k1].segment] = static_cast<std::uint32_t>(buckets_.size());
      ++k1;
    }
    buckets_.push_back(Bucket{static_cast<std::uint32_t>(k0), static_cast<std::uint32_t>(general),
                              static_cast<std::uint32_t>(k1)});
    k0 = k1;
  }
  LinkBuckets(dirBuckets);
}

// Neighbours of a bucket: offsets one apart in its own direction and the two next to it. The
// directions wrap at pi, where a line's normal turns over: the offset changes sign, and the
// floor of a negated offset lies one bucket lower or at the negated bucket.
void CrossingCandidates::LinkBuckets(std::int64_t dirBuckets) {
  const auto dirOf = [&](const Bucket& b) { return items_[b.begin].dir; };
  const auto offsetOf = [&](const Bucket& b) { return items_[b.begin].offset; };
  // Rows: the runs of buckets with one direction, in direction order.
  struct Row {
    std::int64_t dir;
    std::size_t begin;
    std::size_t end;
  };
  std::vector<Row> rows;
  std::vector<std::size_t> rowOf(buckets_.size());
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    if (rows.empty() || rows.back().dir != dirOf(buckets_[b])) rows.push_back(Row{dirOf(buckets_[b]), b, b});
    rows.back().end = b + 1;
    rowOf[b] = rows.size() - 1;
  }
  const auto link = [&](std::size_t b, const Row& row, std::int64_t lo, std::int64_t hi) {
    auto it = std::lower_bound(buckets_.begin() + static_cast<std::ptrdiff_t>(row.begin),
                               buckets_.begin() + static_cast<std::ptrdiff_t>(row.end), lo,
                               [&](const Bucket& x, std::int64_t v) { return offsetOf(x) < v; });
    for (; it != buckets_.begin() + static_cast<std::ptrdiff_t>(row.end) && offsetOf(*it) <= hi; ++it) {
      const auto other = static_cast<std::size_t>(it - buckets_.begin());
      if (other != b) neighbourIndex_.push_back(static_cast<std::uint32_t>(other));
    }
  };
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    Bucket& bucket = buckets_[b];
    const std::size_t r = rowOf[b];
    const std::int64_t dir = rows[r].dir;
    const std::int64_t offset = offsetOf(bucket);
    bucket.neighbours = static_cast<std::uint32_t>(neighbourIndex_.size());
    if (r > 0 && rows[r - 1].dir == dir - 1) link(b, rows[r - 1], offset - 1, offset + 1);
    if (b > rows[r].begin && offsetOf(buckets_[b - 1]) == offset - 1) {
      neighbourIndex_.push_back(static_cast<std::uint32_t>(b - 1));
    }
    if (b + 1 < rows[r].end && offsetOf(buckets_[b + 1]) == offset + 1) {
      neighbourIndex_.push_back(static_cast<std::uint32_t>(b + 1));
    }
    if (r + 1 < rows.size() && rows[r + 1].dir == dir + 1) link(b, rows[r + 1], offset - 1, offset + 1);
    if (dirBuckets > 2 && dir == 0 && rows.back().dir == dirBuckets - 1) link(b, rows.back(), -offset - 2, -offset + 1);
    if (dirBuckets > 2 && dir == dirBuckets - 1 && rows.front().dir == 0) link(b, rows.front(), -offset - 2, -offset + 1);
    bucket.neighboursEnd = static_cast<std::uint32_t>(neighbourIndex_.size());
    const auto count = [&](const Bucket& x) {
      bucket.around += x.end - x.begin;
      bucket.generalAround += x.general - x.begin;
    };
    count(bucket);
    for (std::uint32_t k = bucket.neighbours; k < bucket.neighboursEnd; ++k) count(buckets_[neighbourIndex_[k]]);
  }
}

void CrossingCandidates::CollectFamily(std::size_t i, std::vector<std::uint32_t>& out) {
  const Bucket& bucket = buckets_[bucketOf_[i]];
  const bool general = family_[i] == kGeneral;
  if (general ? bucket.around < 2 : bucket.generalAround == 0) return;
  const auto take = [&](const Bucket& b) {
    // A horizontal or vertical segment can only be risky with a general one.
    const std::uint32_t end = general ? b.end : b.general;
    for (std::uint32_t k = b.begin; k < end; ++k) {
      const std::uint32_t j = items_[k].segment;
      if (j == i || stamp_[j] == collection_) continue;
      stamp_[j] = collection_;
      out.push_back(j);
    }
  };
  take(bucket);
  for (std::uint32_t k = bucket.neighbours; k < bucket.neighboursEnd; ++k) take(buckets_[neighbourIndex_[k]]);
}

void CrossingCandidates::Collect(std::size_t i, std::vector<std::uint32_t>& out) {
  out.clear();
  if (++collection_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    collection_ = 1;
  }
  if (kind_[i] == Kind::Zero) return;
  if (allPairs_ || kind_[i] == Kind::Outsized) {
    for (std::size_t j = 0; j < longer_.size(); ++j) {
      if (j != i && kind_[j] != Kind::Zero) out.push_back(static_cast<std::uint32_t>(j));
    }
    return;
  }
  CollectFamily(i, out);
  const GridBox& bi = bounds_[i];
  const double r = reach_ + 4 * grid_.Slack();
  const TLineEnt& e = longer_[i];
  const auto x1 = static_cast<double>(e.st.x);
  const auto y1 = static_cast<double>(e.st.y);
  const auto x2 = static_cast<double>(e.ed.x);
  const auto y2 = static_cast<double>(e.ed.y);
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double across = r * length_[i];
  // Off to one side of the other's line by more than the reach: farther apart than that.
  const auto oneSide = [](double c1, double c2, double limit) {
    return (c1 > limit && c2 > limit) || (c1 < -limit && c2 < -limit);
  };
  grid_.ForEachCellNear(x1, y1, x2, y2, reach_ / 2, [&](std::size_t cell) {
    grid_.ForEachEntry(cell, [&](std::uint32_t j) {
      if (j == i || stamp_[j] == collection_) return;
      stamp_[j] = collection_;
      const GridBox& bj = bounds_[j];
      if (bj.xmin > bi.xmax + r || bj.xmax < bi.xmin - r || bj.ymin > bi.ymax + r || bj.ymax < bi.ymin - r) return;
      const TLineEnt& o = longer_[j];
      const auto u1 = static_cast<double>(o.st.x);
      const auto v1 = static_cast<double>(o.st.y);
      const auto u2 = static_cast<double>(o.ed.x);
      const auto v2 = static_cast<double>(o.ed.y);
      if (oneSide(dx * (v1 - y1) - dy * (u1 - x1), dx * (v2 - y1) - dy * (u2 - x1), across)) return;
      const double du = u2 - u1;
      const double dv = v2 - v1;
      if (oneSide(du * (y1 - v1) - dv * (x1 - u1), du * (y2 - v1) - dv * (x2 - u1), r * length_[j])) return;
      out.push_back(j);
    });
  });
  out.insert(out.end(), outsized_.begin(), outsized_.end());
  std::sort(out.begin(), out.end());
}

}  // namespace zole
