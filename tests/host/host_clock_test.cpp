#include "host/host_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "simcad/virtual_clock.h"
#include "simulated_host.h"

namespace zole {
namespace {

using testing::ScratchFolder;

// Records the pauses; the window's messages may do something (the CAD finishing its file).
class RecordingClock : public HostClock {
 public:
  std::vector<int> sleeps;
  std::function<void()> onMessages;
  void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
  void ProcessMessages() override {
    if (onMessages) onMessages();
  }
};

TEST(WaitForFile, PollsThenSettles) {
  ScratchFolder folder;
  const auto file = folder / "Zole.dxf";
  struct Case {
    const char* name;
    int appearsAtPoll;  // 0 = already there, -1 = never
    bool found;
    std::vector<int> sleeps;
  };
  const std::vector<Case> cases = {
      {"already there", 0, true, {10, 100}},
      {"appears at the third poll", 3, true, {10, 10, 10, 100}},
      {"never", -1, false, std::vector<int>(101, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    if (c.appearsAtPoll == 0) testing::WriteBytes(file, "x");
    RecordingClock clock;
    int polls = 0;
    clock.onMessages = [&] {
      if (++polls == c.appearsAtPoll) testing::WriteBytes(file, "x");
    };
    EXPECT_EQ(WaitForFile(file, clock), c.found);
    EXPECT_EQ(clock.sleeps, c.sleeps);
  }
}

TEST(WaitForFile, RunsOnTheLinksVirtualClock) {
  ScratchFolder folder;
  VirtualClock clock;
  const auto file = folder / "Zole.dxf";
  EXPECT_FALSE(WaitForFile(file, clock));
  EXPECT_EQ(clock.Now(), 1010);
  EXPECT_EQ(clock.MessageRounds(), 101);
  clock.At(1040, [&] { testing::WriteBytes(file, "x"); });
  EXPECT_TRUE(WaitForFile(file, clock));
  EXPECT_EQ(clock.Now(), 1040 + 100);
}

}  // namespace
}  // namespace zole
