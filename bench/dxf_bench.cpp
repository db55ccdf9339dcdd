// Reading a large DXF export (target: 100,000 entities in under 0.3 s) and turning a thick
// selection into building edges.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dxf/reader.h"
#include "dxf/segments.h"

namespace zole {
namespace {

// An AC1015 export as the CAD writes it (handles, owners, subclass markers, CR LF, code page
// 932 layer names) holding `entities` entities: mostly lines, then polylines, circles, arcs
// and texts.
std::string GeneratedExport(int entities) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pos(-100000, 100000);
  std::string out;
  out.reserve(static_cast<std::size_t>(entities) * 260);
  const auto pair = [&](const char* code, const std::string& value) {
    out += code;
    out += "\r\n";
    out += value;
    out += "\r\n";
  };
  const auto number = [&](const char* code, double v) { pair(code, std::to_string(v)); };
  pair("  0", "SECTION");
  pair("  2", "HEADER");
  pair("  9", "$ACADVER");
  pair("  1", "AC1015");
  pair("  0", "ENDSEC");
  pair("  0", "SECTION");
  pair("  2", "TABLES");
  pair("  0", "TABLE");
  pair("  2", "LAYER");
  pair(" 70", "3");
  const std::string layers[] = {"0", "\x8c\x9a\x95\xa8", "WALL-A"};  // 0, 建物, WALL-A
  for (int i = 0; i < 3; ++i) {
    pair("  0", "LAYER");
    pair("  5", std::to_string(10 + i));
    pair("100", "AcDbSymbolTableRecord");
    pair("100", "AcDbLayerTableRecord");
    pair("  2", layers[i]);
    pair(" 70", "0");
    pair(" 62", std::to_string(i + 1));
    pair("  6", "Continuous");
  }
  pair("  0", "ENDTAB");
  pair("  0", "ENDSEC");
  pair("  0", "SECTION");
  pair("  2", "ENTITIES");
  for (int i = 0; i < entities; ++i) {
    const int kind = i % 20;
    const char* type = kind < 12 ? "LINE" : kind < 15 ? "LWPOLYLINE" : kind < 17 ? "CIRCLE" : kind < 18 ? "ARC" : "TEXT";
    pair("  0", type);
    pair("  5", std::to_string(0x100 + i));
    pair("330", "1F");
    pair("100", "AcDbEntity");
    pair("  8", layers[i % 3]);
    if (kind < 12) {
      pair("100", "AcDbLine");
      pair(" 39", "3000.0");
      number(" 10", pos(rng));
      number(" 20", pos(rng));
      pair(" 30", "0.0");
      number(" 11", pos(rng));
      number(" 21", pos(rng));
      pair(" 31", "0.0");
    } else if (kind < 15) {
      pair("100", "AcDbPolyline");
      pair(" 90", "4");
      pair(" 70", "1");
      pair(" 43", "0.0");
      for (int v = 0; v < 4; ++v) {
        number(" 10", pos(rng));
        number(" 20", pos(rng));
        if (v == 2) pair(" 42", "0.4142135623730951");
      }
    } else if (kind < 18) {
      pair("100", "AcDbCircle");
      number(" 10", pos(rng));
      number(" 20", pos(rng));
      pair(" 30", "0.0");
      pair(" 40", "1500.0");
      if (kind == 17) {
        pair("100", "AcDbArc");
        pair(" 50", "30.0");
        pair(" 51", "300.0");
      }
    } else {
      pair("100", "AcDbText");
      number(" 10", pos(rng));
      number(" 20", pos(rng));
      pair(" 30", "0.0");
      pair(" 40", "250.0");
      std::string text(i % 2 ? "\x93\xfa\x89\x65 A-" : "B");  // 日影 in code page 932
      text += std::to_string(i);
      pair("  1", text);
      pair("100", "AcDbText");
    }
  }
  pair("  0", "ENDSEC");
  pair("  0", "EOF");
  return out;
}

const std::filesystem::path& ExportFile() {
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / "zole-bench-100000.dxf";
    std::ofstream(p, std::ios::binary) << GeneratedExport(100000);
    return p;
  }();
  return path;
}

void BM_ReadDxfFile100k(benchmark::State& state) {
  const auto& path = ExportFile();
  std::size_t entities = 0;
  for (auto _ : state) {
    DxfReadResult r = ReadDxfFile(path);
    if (r.status != DxfReadStatus::Ok) state.SkipWithError(r.message.c_str());
    const DxfDrawing& d = r.drawing;
    entities = d.DxfLines.size() + d.DxfPolylines.size() + d.DxfCircles.size() + d.DxfArcs.size() +
               d.DxfTexts.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadDxfFile100k)->Unit(benchmark::kMillisecond);

// A building-sized selection: thick lines and circles, converted with top and vertical edges.
void BM_ConvertToLines(benchmark::State& state) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> grid(0, 200);
  DxfDrawing source;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 10 == 0) {
      TCircleBlk c;
      c.center = {grid(rng) * 1000.0L, grid(rng) * 1000.0L, 0};
      c.hankei = 800;
      c.thickness = 9000;
      c.code210 = {0, 0, 1};
      source.DxfCircles.push_back(c);
    } else {
      TAcadLineBlk l;
      l.st = {grid(rng) * 1000.0L, grid(rng) * 1000.0L, 0};
      l.ed = {grid(rng) * 1000.0L, grid(rng) * 1000.0L, 0};
      l.thickness = 12000;
      l.code210 = {0, 0, 1};
      source.DxfLines.push_back(l);
    }
  }
  std::size_t edges = 0;
  for (auto _ : state) {
    DxfDrawing d = source;
    edges = ConvertToLines(d, kChordsPerTurn, true).size();
  }
  state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_ConvertToLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zole
