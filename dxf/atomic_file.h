#pragma once
// Writing a file whole or not at all. The bytes go to a temporary file beside the target, which
// is then renamed over it: a reader (the CAD inserting a drawing, a viewer) never sees half a
// file, and a failed or stopped write leaves the old file as it was and nothing else behind.
// Only regular files are replaced: renaming over a device, a FIFO or a folder would put a
// plain file in its place (as root, over /dev/null).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zole {

struct FileWriteFailure {
  std::filesystem::path file;  // the file that was to be written
  std::string reason;          // the system's words for the step that failed
  bool stopped = false;        // asked to stop before any file was replaced, not a failure
  // "cannot write <file>: <reason>", the file named in UTF-8.
  std::string Message() const;
};

// Where temporary files go: beside their target, named after it with this ending.
inline constexpr std::string_view kTemporarySuffix = ".zole-tmp";

// Nullopt when `path` can take a file before anything is computed for it: through its links it
// names a regular file or nothing yet, and a temporary file can be made beside it (made and
// removed at once). Otherwise why not: "a device, not a regular file", a missing folder ...
std::optional<FileWriteFailure> CheckWritable(const std::filesystem::path& path);

// Nullopt when `path` now holds exactly `bytes` (no translation of line ends). A file replaced
// keeps its permissions; a symbolic link is written through to its target and stays a link.
std::optional<FileWriteFailure> WriteFileAtomically(const std::filesystem::path& path,
                                                    std::string_view bytes);

struct FileToWrite {
  std::filesystem::path path;
  std::string bytes;
};

// Asked between blocks of bytes and before the first rename; false stops the write.
using KeepWriting = std::function<bool()>;

// The results of one command: all written or none. Every file goes to its temporary file
// first; only when all of them are whole, and `keepWriting` (when given) still says so, are
// they renamed over their targets. A stop removes every temporary file and gives a failure
// with `stopped` set.
std::optional<FileWriteFailure> WriteFilesAtomically(const std::vector<FileToWrite>& files,
                                                     const KeepWriting& keepWriting = {});

}  // namespace zole
