#include "host/drawing_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dxf/unicode.h"
#include "simulated_host.h"

namespace zole {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

constexpr const char* kEmptyDrawing = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// The folder and the name come back as the CAD's answers give them, in either language and
// through a folder named in Japanese with blanks; a CAD that cannot say where the drawing is
// gives nothing rather than a path that is not the drawing's.
TEST(DrawingPath, TheFolderAndNameTheCadGivesOrNothing) {
  struct Case {
    const char* name;
    CadLanguage language;
    const char* folder;  // the drawing is loaded from here; none: never saved
    bool closed;         // the CAD is gone before the question
  };
  const std::vector<Case> cases = {
      {"a drawing opened, Japanese CAD", CadLanguage::Japanese, "敷地 図面 (2024)", false},
      {"a drawing opened, English CAD", CadLanguage::English, "site drawings", false},
      {"a drawing never saved", CadLanguage::Japanese, nullptr, false},
      {"the CAD gone", CadLanguage::Japanese, "site", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock;
    SimulatedDesktop desktop;
    SimulatedCadOptions options;
    options.language = c.language;
    SimulatedCad cad(desktop, options);
    cad.Follow(clock);
    HostLink link(desktop, clock);
    ScratchFolder scratch;
    std::filesystem::path file;
    if (c.folder) {
      const std::filesystem::path folder = scratch.path() / Utf8ToPath(c.folder);
      std::filesystem::create_directories(folder);
      file = folder / Utf8ToPath("配置図.dxf");
      WriteBytes(file, kEmptyDrawing);
      ASSERT_TRUE(cad.LoadDxf(file).ok);
    }
    if (c.closed) cad.Close();
    const std::optional<std::filesystem::path> found = DrawingPath(link);
    if (!c.folder || c.closed) {
      EXPECT_FALSE(found.has_value()) << PathToUtf8(*found);
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(std::filesystem::equivalent(*found, file)) << PathToUtf8(*found);
    EXPECT_EQ(found->filename(), file.filename());
  }
}

}  // namespace
}  // namespace zole
