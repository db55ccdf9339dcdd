#include "app/file_places.h"

#include <cstdio>
#include <random>
#include <system_error>

namespace zole {

namespace fs = std::filesystem;

namespace {

std::string UniqueSuffix() {
  std::random_device random;
  return "." + std::to_string(random()) + ".tmp";
}

}  // namespace

std::vector<fs::path> FilePlaces::CityListCandidates() const {
  std::vector<fs::path> paths{dataDir / "zole_ido.txt"};
  if (!BesideProgram()) paths.push_back(programDir / "zole_ido.txt");
  return paths;
}

bool FolderIsWritable(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  const fs::path probe = dir / ("zole-write-test" + UniqueSuffix());
  std::FILE* file = std::fopen(probe.string().c_str(), "wb");
  if (!file) return false;
  std::fclose(file);
  fs::remove(probe, ec);
  return true;
}

FilePlaces ChooseFilePlaces(const fs::path& programPath, const fs::path& userDir,
                            const std::function<bool(const fs::path&)>& canWrite) {
  FilePlaces places;
  places.programDir = programPath.parent_path();
  places.programStem = programPath.stem().string();
  places.dataDir = places.programDir;
  if (!canWrite(places.programDir)) {
    std::error_code ec;
    fs::create_directories(userDir, ec);
    places.dataDir = userDir;
  }
  return places;
}

}  // namespace zole
