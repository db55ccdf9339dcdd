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

// Entities as the CAD exports them, for BoxWith: a LINE (with a thickness when not 0), a
// CIRCLE, and the marks beside a measuring point (a circle and its name, both on MARK).
inline std::string LineEntity(const std::string& layer, double x1, double y1, double x2, double y2,
                              double thickness = 0) {
  return "  0\r\nLINE\r\n  8\r\n" + layer + "\r\n" +
         (thickness != 0 ? " 39\r\n" + std::to_string(thickness) + "\r\n" : std::string()) + " 10\r\n" +
         std::to_string(x1) + "\r\n 20\r\n" + std::to_string(y1) + "\r\n 30\r\n0.0\r\n 11\r\n" +
         std::to_string(x2) + "\r\n 21\r\n" + std::to_string(y2) + "\r\n 31\r\n0.0\r\n";
}

inline std::string CircleEntity(const std::string& layer, double x, double y, double radius) {
  return "  0\r\nCIRCLE\r\n  8\r\n" + layer + "\r\n 10\r\n" + std::to_string(x) + "\r\n 20\r\n" +
         std::to_string(y) + "\r\n 30\r\n0.0\r\n 40\r\n" + std::to_string(radius) + "\r\n";
}

inline std::string MarkCircle(double x, double y) { return CircleEntity("MARK", x, y, 300); }

inline std::string MarkText(double x, double y, const std::string& text) {
  return "  0\r\nTEXT\r\n  8\r\nMARK\r\n 10\r\n" + std::to_string(x) + "\r\n 20\r\n" + std::to_string(y) +
         "\r\n 30\r\n0.0\r\n 40\r\n300.0\r\n  1\r\n" + text + "\r\n";
}

// The box 20 m x 10 m, 16 m high (its four walls first), then `entities`.
inline std::string BoxWith(const std::string& entities) {
  const std::string dxf = BoxExport(20000, 10000, 16000);
  const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return dxf.substr(0, dxf.size() - end.size()) + entities + end;
}

}  // namespace zole::test
