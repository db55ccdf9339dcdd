#pragma once
// The working arrays and scalar state that the computations share. The window owns one
// Workspace for its lifetime; every test and every command-line run makes its own.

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
};

}  // namespace zole
