#pragma once
// The equal-time evaluation mesh: 2000 x 2000 counters (16 MB) that the ground and the wall
// equal-time diagrams paint their shadow samples into, and the tables that size a run.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zole {

// A counter holds the number of samples a cell lay in shadow; 32 bits so that no accepted
// time window can make it wrap (16-bit counters wrapped after 65535 samples, an 18-hour window
// at 1-second steps).
struct MeshCounts {
  using Count = std::uint32_t;
  static constexpr int kSide = 2000;
  std::vector<Count> cells = std::vector<Count>(kSide * kSide);
  Count& at(int x, int y) { return cells[static_cast<std::size_t>(y) * kSide + x]; }
  Count at(int x, int y) const { return cells[static_cast<std::size_t>(y) * kSide + x]; }
};

// Mesh divisions and sample steps (seconds), both indexed by the evaluation-time choice.
inline constexpr std::array<std::int32_t, 4> MeshDivTbl{2000, 1600, 1200, 640};
inline constexpr std::array<std::int32_t, 4> StepSecTbl{10, 30, 60, 120};

// The mesh a front end keeps between runs: allocated by the first study that needs it and kept
// for the rest of the program, so a window that never evaluates never pays the 16 MB.
class EvaluationMesh {
 public:
  MeshCounts& counts() {
    if (!counts_) counts_ = std::make_unique<MeshCounts>();
    return *counts_;
  }
  bool allocated() const { return counts_ != nullptr; }

 private:
  std::unique_ptr<MeshCounts> counts_;
};

}  // namespace zole
