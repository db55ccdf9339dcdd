#include "app/file_places.h"

#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zole {

namespace fs = std::filesystem;

namespace {

std::string UniqueSuffix() {
  std::random_device random;
  std::string suffix(1, '.');  // built by appending: GCC 12 warns wrongly on "." + string
  suffix += std::to_string(random());
  suffix += ".tmp";
  return suffix;
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return ::fsync(fileno(file)) == 0;
#endif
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

std::string ReplaceFileContents(const fs::path& path, std::string_view bytes) {
  const fs::path temp = path.string() + UniqueSuffix();
  std::FILE* file = std::fopen(temp.string().c_str(), "wb");
  if (!file) return "cannot create " + temp.string();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = written && FlushToDisk(file);
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (!written || !flushed || !closed) {
    fs::remove(temp, ec);
    return "cannot write " + temp.string();
  }
  fs::rename(temp, path, ec);
  if (ec) {
    const std::string error = "cannot replace " + path.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return error;
  }
  return {};
}

}  // namespace zole
