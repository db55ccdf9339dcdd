// Arbitrary bytes through the whole DXF road: read, convert to building edges, write the edges
// back as a result drawing. Run it from the fuzz preset:
//   build/fuzz/fuzz/fuzz_dxf_reader -dict=fuzz/dxf.dict -max_len=8192 CORPUS fuzz/seeds

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "dxf/reader.h"
#include "dxf/segments.h"
#include "dxf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zole;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  DxfReadResult read = ReadDxf(in);
  const std::vector<TLineEnt> edges = ConvertToLines(read.drawing, kChordsPerTurn, true);
  // A sample of what was read is enough to exercise the number and text forms.
  constexpr std::size_t kWritten = 64;
  ResultDrawing out = ResultDrawing::WithHiddenLtype();
  for (std::size_t i = 0; i < edges.size() && i < kWritten; ++i) {
    out.Line({.layer = "0", .st = edges[i].st, .ed = edges[i].ed, .withZ = true});
  }
  for (std::size_t i = 0; i < read.drawing.DxfTexts.size() && i < kWritten; ++i) {
    const TTextBlk& t = read.drawing.DxfTexts[i];
    out.Text({.layer = t.layer, .text = t.str, .height = "1"});
  }
  out.End();
  volatile std::size_t sink = out.Joined().size();
  (void)sink;
  return 0;
}
