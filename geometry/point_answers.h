#pragma once
// Yes-or-no answers kept by point, for a test asked again at the same point (an outline
// vertex is asked once by every segment that meets it). Points are keyed by their values:
// equal coordinates (+0 and -0 alike) find the same answer. Open addressing in one array, so
// keeping an answer costs no allocation of its own.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zole {

class PointAnswers {
 public:
  std::optional<bool> Find(long double x, long double y) const {
    if (slots_.empty()) return std::nullopt;
    for (std::size_t k = Home(x, y);; k = (k + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[k];
      if (!s.used) return std::nullopt;
      if (s.x == x && s.y == y) return s.inside;
    }
  }

  // For a point not kept yet.
  void Add(long double x, long double y, bool inside) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place({x, y, true, inside});
    ++count_;
  }

 private:
  struct Slot {
    long double x = 0;
    long double y = 0;
    bool used = false;
    bool inside = false;
  };
  static constexpr std::size_t kFirstSize = 64;

  // Values are hashed through double: points that round alike share a chain and are told
  // apart by the comparison in full precision.
  static std::uint64_t Bits(long double v) {
    const auto d = static_cast<double>(v);
    return d == 0 ? 0 : std::bit_cast<std::uint64_t>(d);
  }
  std::size_t Home(long double x, long double y) const {
    std::uint64_t h = Bits(x) * 0x9E3779B97F4A7C15ULL ^ Bits(y);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
  }
  void Place(const Slot& slot) {
    std::size_t k = Home(slot.x, slot.y);
    while (slots_[k].used) k = (k + 1) & (slots_.size() - 1);
    slots_[k] = slot;
  }
  void Grow() {
    std::vector<Slot> old(slots_.empty() ? kFirstSize : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.used) Place(s);
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::size_t count_ = 0;
};

}  // namespace zole
