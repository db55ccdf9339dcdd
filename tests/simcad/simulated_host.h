#pragma once
// A simulated CAD on a virtual clock with the link pointed at it, and a scratch folder whose
// name holds a blank, as "Program Files" does.

#include <filesystem>
#include <fstream>
#include <string>

#include "host/host_link.h"
#include "simcad/simulated_cad.h"
#include "simcad/simulated_desktop.h"
#include "simcad/virtual_clock.h"

namespace zole::testing {

struct SimulatedHost {
  VirtualClock clock;
  SimulatedDesktop desktop;
  SimulatedCad cad{desktop};
  HostLink link{desktop, clock};

  SimulatedHost() { cad.Follow(clock); }
};

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zole::testing
