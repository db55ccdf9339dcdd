#pragma once
// Small drawings as the CAD exports them (DXF 2000), for the acquisition tests.

#include <string>

namespace zole::test {

// A rectangular plan of four LINEs from the origin, `thickness` high, on layer BLD.
inline std::string BoxExport(double width, double depth, double thickness) {
  std::string dxf =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n1\r\n"
      "  0\r\nLTYPE\r\n  5\r\n14\r\n100\r\nAcDbSymbolTableRecord\r\n  2\r\nCONTINUOUS\r\n"
      " 70\r\n0\r\n  3\r\nSolid line\r\n 72\r\n65\r\n 73\r\n0\r\n 40\r\n0.0\r\n"
      "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  const double x[] = {0, width, width, 0}, y[] = {0, 0, depth, depth};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    dxf += "  0\r\nLINE\r\n  8\r\nBLD\r\n 39\r\n" + std::to_string(thickness) + "\r\n";
    dxf += " 10\r\n" + std::to_string(x[i]) + "\r\n 20\r\n" + std::to_string(y[i]) +
           "\r\n 30\r\n0.0\r\n";
    dxf += " 11\r\n" + std::to_string(x[j]) + "\r\n 21\r\n" + std::to_string(y[j]) +
           "\r\n 31\r\n0.0\r\n";
  }
  return dxf + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

}  // namespace zole::test
