#pragma once
// Writing a file whole or not at all. The bytes go to a temporary file beside the target, which
// is then renamed over it: a reader (the CAD inserting a drawing, a viewer) never sees half a
// file, and a failed write leaves the old file as it was and nothing else behind.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zole {

struct FileWriteFailure {
  std::filesystem::path file;  // the file that was to be written
  std::string reason;          // the system's words for the step that failed
  // "cannot write <file>: <reason>", the file named in UTF-8.
  std::string Message() const;
};

// Nullopt when `path` now holds exactly `bytes` (no translation of line ends). A file replaced
// keeps its permissions; a symbolic link is written through to its target and stays a link.
std::optional<FileWriteFailure> WriteFileAtomically(const std::filesystem::path& path,
                                                    std::string_view bytes);

struct FileToWrite {
  std::filesystem::path path;
  std::string bytes;
};

// The results of one command: all written or none. Every file goes to its temporary file
// first; only when all of them are whole are they renamed over their targets.
std::optional<FileWriteFailure> WriteFilesAtomically(const std::vector<FileToWrite>& files);

}  // namespace zole
