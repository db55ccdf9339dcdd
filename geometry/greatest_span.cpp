#include "geometry/greatest_span.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr double kOrdinary = 1e150;  // squares of such coordinates stay finite in double
constexpr std::size_t kLeaf = 8;
// Distances computed in double from rounded coordinates are within a few units in the 16th
// digit of Distance2D; bounds are widened by far more.
constexpr double kRelative = 1e-12;

// The length of (dx, dy) for the bounds: the root of the sum of squares is within a few units
// in the 16th digit, which kRelative covers, and costs a fraction of std::hypot. Ordinary
// coordinates keep the squares finite.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

struct End {
  double x;
  double y;
  std::uint32_t segment;
  bool start;
};

struct Node {
  double xmin, ymin, xmax, ymax;
  std::uint32_t begin, end;  // ends [begin, end) of the permuted list
  std::uint32_t left = 0;     // children (0: a leaf)
  std::uint32_t right = 0;
};

class EndTree {
 public:
  explicit EndTree(std::vector<End> ends) : ends_(std::move(ends)) {
    nodes_.reserve(2 * ends_.size() / kLeaf + 2);
    Build(0, static_cast<std::uint32_t>(ends_.size()));
  }

  const std::vector<End>& Ends() const { return ends_; }
  const Node& Root() const { return nodes_.front(); }

  // Raises `best` to the greatest Distance2D from end a to an end of another segment, where
  // that exceeds it. `slack` widens every double bound.
  void Farthest(const End& a, std::span<const TLineEnt> segments, double slack, long double& best) const {
    const TAcadPoint& pa = Point(segments, a);
    std::vector<std::uint32_t>& stack = stack_;
    stack.assign(1, 0);
    while (!stack.empty()) {
      const Node& node = nodes_[stack.back()];
      stack.pop_back();
      if (Reach(a, node, slack) < Floor(best)) continue;
      if (node.left == 0) {
        for (std::uint32_t k = node.begin; k < node.end; ++k) {
          const End& q = ends_[k];
          if (q.segment == a.segment) continue;
          const double d = Length(q.x - a.x, q.y - a.y);
          if (d * (1 + kRelative) + slack < Floor(best)) continue;
          best = std::max(best, Distance2D(pa, Point(segments, q)));
        }
        continue;
      }
      stack.push_back(node.left);
      stack.push_back(node.right);
    }
  }

  // The farthest any end of the node can be from a, widened.
  static double Reach(const End& a, const Node& node, double slack) {
    const double dx = std::max(std::fabs(a.x - node.xmin), std::fabs(a.x - node.xmax));
    const double dy = std::max(std::fabs(a.y - node.ymin), std::fabs(a.y - node.ymax));
    return Length(dx, dy) * (1 + kRelative) + slack;
  }
  static double Floor(long double best) { return static_cast<double>(best) * (1 - kRelative); }

  static const TAcadPoint& Point(std::span<const TLineEnt> segments, const End& e) {
    return e.start ? segments[e.segment].st : segments[e.segment].ed;
  }

 private:
  std::uint32_t Build(std::uint32_t begin, std::uint32_t end) {
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    Node node{};
    node.xmin = node.ymin = std::numeric_limits<double>::infinity();
    node.xmax = node.ymax = -std::numeric_limits<double>::infinity();
    for (std::uint32_t k = begin; k < end; ++k) {
      node.xmin = std::min(node.xmin, ends_[k].x);
      node.xmax = std::max(node.xmax, ends_[k].x);
      node.ymin = std::min(node.ymin, ends_[k].y);
      node.ymax = std::max(node.ymax, ends_[k].y);
    }
    node.begin = begin;
    node.end = end;
    nodes_.push_back(node);
    if (end - begin <= kLeaf) return index;
    const std::uint32_t middle = begin + (end - begin) / 2;
    const bool alongX = node.xmax - node.xmin >= node.ymax - node.ymin;
    std::nth_element(ends_.begin() + begin, ends_.begin() + middle, ends_.begin() + end,
                     [&](const End& a, const End& b) { return alongX ? a.x < b.x : a.y < b.y; });
    const std::uint32_t left = Build(begin, middle);
    const std::uint32_t right = Build(middle, end);
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
  }

  std::vector<End> ends_;
  std::vector<Node> nodes_;
  mutable std::vector<std::uint32_t> stack_;
};

bool Ordinary(const TAcadPoint& p) {
  return p.x > -kOrdinary && p.x < kOrdinary && p.y > -kOrdinary && p.y < kOrdinary;
}

}  // namespace

long double GreatestSpan(std::span<const TLineEnt> segments) {
  long double best = 0;
  if (segments.size() < 2) return best;
  std::vector<End> ends;
  ends.reserve(2 * segments.size());
  std::vector<End> odd;
  double scale = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    for (const bool start : {true, false}) {
      const TAcadPoint& p = start ? segments[i].st : segments[i].ed;
      const End e{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<std::uint32_t>(i), start};
      if (Ordinary(p)) {
        ends.push_back(e);
        scale = std::max({scale, std::fabs(e.x), std::fabs(e.y)});
      } else {
        odd.push_back(e);
      }
    }
  }
  // Odd ends against every end of the other segments, as the pairwise maximum takes them
  // (a NaN distance never raises it).
  for (const End& o : odd) {
    const TAcadPoint& po = EndTree::Point(segments, o);
    for (std::size_t j = 0; j < segments.size(); ++j) {
      if (j == o.segment) continue;
      best = std::max(best, Distance2D(po, segments[j].st));
      best = std::max(best, Distance2D(po, segments[j].ed));
    }
  }
  if (ends.size() < 2) return best;

  const double slack = kRelative * scale;
  Node box{};
  box.xmin = box.ymin = std::numeric_limits<double>::infinity();
  box.xmax = box.ymax = -std::numeric_limits<double>::infinity();
  for (const End& e : ends) {
    box.xmin = std::min(box.xmin, e.x);
    box.xmax = std::max(box.xmax, e.x);
    box.ymin = std::min(box.ymin, e.y);
    box.ymax = std::max(box.ymax, e.y);
  }
  // A first greatest distance: the extreme ends in eight directions, each against every end
  // of the other segments (the pair measured exactly where double cannot tell it from the
  // farthest).
  const auto extreme = [&](double (*key)(const End&)) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < ends.size(); ++i) {
      if (key(ends[i]) > key(ends[k])) k = i;
    }
    const End& a = ends[k];
    double far = -1;
    for (const End& q : ends) {
      if (q.segment != a.segment) far = std::max(far, Length(q.x - a.x, q.y - a.y));
    }
    const TAcadPoint& pa = EndTree::Point(segments, a);
    for (const End& q : ends) {
      if (q.segment == a.segment) continue;
      if (Length(q.x - a.x, q.y - a.y) * (1 + kRelative) + slack < far * (1 - kRelative) - slack) continue;
      best = std::max(best, Distance2D(pa, EndTree::Point(segments, q)));
    }
  };
  extreme([](const End& e) { return e.x; });
  extreme([](const End& e) { return -e.x; });
  extreme([](const End& e) { return e.y; });
  extreme([](const End& e) { return -e.y; });
  extreme([](const End& e) { return e.x + e.y; });
  extreme([](const End& e) { return e.x - e.y; });
  extreme([](const End& e) { return -e.x + e.y; });
  extreme([](const End& e) { return -e.x - e.y; });
  // Both ends of a pair farther apart than that reach that far within the box of all ends:
  // only those take part further.
  std::vector<End> reaching;
  for (const End& e : ends) {
    if (EndTree::Reach(e, box, slack) >= EndTree::Floor(best)) reaching.push_back(e);
  }
  if (reaching.size() < 2) return best;
  const EndTree tree(std::move(reaching));
  for (const End& a : tree.Ends()) {
    if (EndTree::Reach(a, tree.Root(), slack) < EndTree::Floor(best)) continue;
    tree.Farthest(a, segments, slack, best);
  }
  return best;
}

}  // namespace zole
