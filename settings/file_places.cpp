#include "settings/file_places.h"

#include <fstream>
#include <random>
#include <system_error>

namespace zole {

namespace fs = std::filesystem;

std::vector<fs::path> FilePlaces::CityListCandidates() const {
  std::vector<fs::path> paths{dataDir / "zole_ido.txt"};
  if (!BesideProgram()) paths.push_back(programDir / "zole_ido.txt");
  return paths;
}

bool FolderIsWritable(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  const fs::path probe = dir / ("zole-write-test-" + std::to_string(std::random_device{}()));
  const bool created = std::ofstream(probe, std::ios::binary).good();
  fs::remove(probe, ec);
  return created;
}

FilePlaces ChooseFilePlaces(const fs::path& programPath, const fs::path& userDir,
                            const std::function<bool(const fs::path&)>& canWrite) {
  FilePlaces places;
  places.programDir = programPath.parent_path();
  places.programStem = programPath.stem().string();
  places.dataDir = places.programDir;
  // Without a user folder (no home) there is nowhere better than the program's folder.
  if (!userDir.empty() && !canWrite(places.programDir)) {
    std::error_code ec;
    fs::create_directories(userDir, ec);
    places.dataDir = userDir;
  }
  return places;
}

}  // namespace zole
