#pragma once
// The working arrays and scalar state that the computations share. The window owns one
// Workspace for its lifetime; every test and every command-line run makes its own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/records.h"

namespace zole {

// Sine and cosine of latitude and declination, and the true-north rotation; see sun.h.
struct SunState {
  double SunDecl = 0;   // declination of the design day, radians
  double NorthRot = 0;  // 4.5*pi minus the true-north angle, reduced below 2*pi
  double SinLat = 0;
  double CosLat = 1;
  double SinDecl = 0;
  double CosDecl = 1;
};

// Equal-time evaluation mesh: 2000 x 2000 counters (16 MB), allocated by the first study
// that needs it and kept for the rest of the run. A counter holds the number of samples a
// cell lay in shadow; 32 bits so that no accepted time window can make it wrap (16-bit
// counters wrapped after 65535 samples, an 18-hour window at 1-second steps).
struct MeshCounts {
  using Count = std::uint32_t;
  static constexpr int kSide = 2000;
  std::vector<Count> cells = std::vector<Count>(kSide * kSide);
  Count& at(int x, int y) { return cells[static_cast<std::size_t>(y) * kSide + x]; }
  Count at(int x, int y) const { return cells[static_cast<std::size_t>(y) * kSide + x]; }
};

inline constexpr std::array<std::int32_t, 4> MeshDivTbl{2000, 1600, 1200, 640};
inline constexpr std::array<std::int32_t, 4> StepSecTbl{10, 30, 60, 120};
inline constexpr std::array<std::int32_t, 6> Pow10Tbl{10, 100, 1000, 10000, 100000, 1000000};

struct Workspace {
  std::vector<TLineEnt> AryBuild;  // acquired building edges; replaced whole per acquisition
  std::vector<TLineEnt> AryLine;   // primary work list / traced outline
  std::vector<TLineEnt> AryLine2;  // split arrangement / accumulated outlines
  std::vector<TLineEnt> AryLine6;  // scratch of MergeOverlapLines
  std::vector<TLineEnt> AryLine8;  // scratch of mark-and-compact; extra list of some studies
  std::vector<TTempPoint> AryPoint;
  std::vector<TTateiti> AryTateiti;
  std::vector<TArcEnt> AryArc;

  TAcadPoint MinCorner;
  TAcadPoint TracePrev;
  TAcadPoint TraceStart;
  double MaxSpan = 0;

  SunState sun;

  bool RunFlag = false;       // a long computation may go on; cleared by the stop buttons
  bool ShowProgress = false;  // outline operations step the progress bar

  // Allocates the mesh (16 MB of 32-bit counters) on first use.
  MeshCounts& Mesh() {
    if (!MeshCount) MeshCount = std::make_unique<MeshCounts>();
    return *MeshCount;
  }
  bool HasMesh() const { return MeshCount != nullptr; }

 private:
  std::unique_ptr<MeshCounts> MeshCount;
};

}  // namespace zole
