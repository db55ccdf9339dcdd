#include "host/host_clock.h"

#include <system_error>

namespace zole {

bool WaitForFile(const std::filesystem::path& path, HostClock& clock) {
  constexpr int kPolls = 101;
  constexpr int kPollMs = 10;
  constexpr int kSettleMs = 100;
  std::error_code ec;
  for (int i = 0; i < kPolls; ++i) {
    clock.Sleep(kPollMs);
    clock.ProcessMessages();
    if (std::filesystem::exists(path, ec)) {
      clock.Sleep(kSettleMs);
      return true;
    }
  }
  return std::filesystem::exists(path, ec);
}

}  // namespace zole
