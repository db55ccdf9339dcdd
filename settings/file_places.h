#pragma once
// Where Zole keeps its files. They live beside the executable, named after it (Zole.ini,
// Zole.dxf) or fixed (dxfnow.dxf, dxfpre.dxf). An installed program usually cannot write
// its own folder; then the files that Zole writes go to the user's configuration folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zole {

struct FilePlaces {
  std::filesystem::path programDir;  // folder of the executable
  std::filesystem::path dataDir;     // where the written files go
  std::string programStem = "Zole";  // executable name without extension

  bool BesideProgram() const { return dataDir == programDir; }
  std::filesystem::path Ini() const { return dataDir / (programStem + ".ini"); }
  // The exchange file: the CAD exports selections into it, result drawings are written to it.
  std::filesystem::path Exchange() const { return dataDir / (programStem + ".dxf"); }
  std::filesystem::path HistoryNow() const { return dataDir / "dxfnow.dxf"; }
  std::filesystem::path HistoryPrevious() const { return dataDir / "dxfpre.dxf"; }
  std::filesystem::path RatioTableDrawing() const { return dataDir / "ZOLEBAI.dxf"; }
  // The optional city list: first where the user can write, then beside the program.
  std::vector<std::filesystem::path> CityListCandidates() const;
};

// True when a file can be created in the folder (tried, then removed).
bool FolderIsWritable(const std::filesystem::path& dir);

// The program's folder when `canWrite` says it can be written, else `userDir` (created when
// missing; an empty `userDir` keeps the program's folder).
FilePlaces ChooseFilePlaces(
    const std::filesystem::path& programPath, const std::filesystem::path& userDir,
    const std::function<bool(const std::filesystem::path&)>& canWrite = FolderIsWritable);

}  // namespace zole
