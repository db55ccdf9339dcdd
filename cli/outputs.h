#pragma once
// The files one command writes. None of them may be one of the command's inputs or another of
// its outputs, and each must be a regular file or a new name in a folder that takes files
// (checked before anything runs); they are written together at the end: all of them or none.

#include <filesystem>
#include <string>
#include <vector>

#include "dxf/atomic_file.h"
#include "dxf/writer.h"

namespace zole::cli {

// Throws BadInput when an output names an input (the same file by another path, a hard link
// or a symbolic link too), two outputs name the same file, or an output cannot take a file (a
// device, a FIFO, a folder, a missing or read-only folder). Empty names are left out.
void CheckOutputs(const std::vector<std::filesystem::path>& inputs, const std::vector<std::filesystem::path>& outputs);

class CommandOutputs {
 public:
  // Throws WriteFailure when the drawing cannot be written (a text with a line break).
  void Drawing(const ResultDrawing& drawing, const std::filesystem::path& path);
  void Text(std::string text, const std::filesystem::path& path);
  // Writes every file gathered; throws WriteFailure naming the file that failed, or Stopped
  // when a stop signal came first, and then none of them was replaced. Once they are all in
  // place the run is done (OutputsInPlace): each command writes its outputs once, at its end.
  void WriteAll() const;

 private:
  std::vector<FileToWrite> files_;
};

}  // namespace zole::cli
