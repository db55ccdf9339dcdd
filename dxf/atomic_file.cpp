#include "dxf/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "dxf/unicode.h"

namespace zole {

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

FileHandle OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
  // The narrow form would take the name in the ANSI code page and lose what it lacks.
  return FileHandle(_wfopen(path.c_str(), L"wb"));
#else
  return FileHandle(std::fopen(path.c_str(), "wb"));
#endif
}

// The reason for the errno a failed call left; read by the caller at once, before any other
// call (closing, removing) can change it.
std::string Reason(int error) {
  return error != 0 ? std::generic_category().message(error) : "the write did not complete";
}

}  // namespace

std::string FileWriteFailure::Message() const {
  return "cannot write " + PathToUtf8(file) + ": " + reason;
}

namespace {

// A file written to its temporary name, waiting to be renamed over its target.
struct Staged {
  std::filesystem::path target;
  std::filesystem::path temp;
};

// Where the bytes of `path` go: through every symbolic link to the file it names, so that the
// link stays a link.
std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  std::error_code ec;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops) {
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

std::filesystem::path TemporaryOf(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += std::string(kTemporarySuffix);
  return temp;
}

// What stands at `target` when it is there and is no regular file: the reason it is refused.
std::optional<std::string> NotARegularFile(const std::filesystem::path& target);

// Why the target or its temporary name cannot be written to, when something else stands there.
std::optional<FileWriteFailure> Occupied(const std::filesystem::path& file, const std::filesystem::path& target,
                                         const std::filesystem::path& temp) {
  if (auto refused = NotARegularFile(target)) return FileWriteFailure{file, *refused};
  if (auto refused = NotARegularFile(temp)) {
    return FileWriteFailure{file, "its temporary name " + PathToUtf8(temp) + " is taken by " + *refused};
  }
  return std::nullopt;
}

std::optional<std::string> NotARegularFile(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(target, ec);
  using std::filesystem::file_type;
  switch (status.type()) {
    case file_type::not_found:
    case file_type::regular:
    case file_type::none:  // the status could not be read; the write itself will say why
      return std::nullopt;
    case file_type::directory:
      return "a folder, not a regular file";
    case file_type::character:
    case file_type::block:
      return "a device, not a regular file";
    case file_type::fifo:
      return "a FIFO (named pipe), not a regular file";
    case file_type::socket:
      return "a socket, not a regular file";
    default:
      return "not a regular file";
  }
}

FileWriteFailure StoppedAt(const std::filesystem::path& file) {
  FileWriteFailure stop{file, "stopped before it was written"};
  stop.stopped = true;
  return stop;
}

// Bytes go out in blocks, so that a stop asked for while a large drawing is written is honoured
// within a moment.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::optional<FileWriteFailure> Stage(const FileToWrite& file, Staged& staged, const KeepWriting& keepWriting) {
  staged.target = ResolveLinks(file.path);
  staged.temp = TemporaryOf(staged.target);
  if (auto occupied = Occupied(file.path, staged.target, staged.temp)) return occupied;
  const auto failed = [&](int error) {
    std::error_code ignored;
    std::filesystem::remove(staged.temp, ignored);
    return FileWriteFailure{file.path, Reason(error)};
  };

  errno = 0;
  FileHandle out = OpenForWriting(staged.temp);
  if (!out) {
    const int error = errno;
    return FileWriteFailure{file.path, Reason(error)};  // nothing was created
  }
  const std::string_view bytes = file.bytes;
  for (std::size_t at = 0; at < bytes.size(); at += kBlockBytes) {
    if (keepWriting && !keepWriting()) {
      out.reset();
      std::error_code ignored;
      std::filesystem::remove(staged.temp, ignored);
      return StoppedAt(file.path);
    }
    const std::size_t count = std::min(kBlockBytes, bytes.size() - at);
    errno = 0;
    if (std::fwrite(bytes.data() + at, 1, count, out.get()) != count) {
      const int error = errno;
      out.reset();
      return failed(error);
    }
  }
  errno = 0;
  if (std::fflush(out.get()) != 0) {
    const int error = errno;
    out.reset();
    return failed(error);
  }
  errno = 0;
  if (std::fclose(out.release()) != 0) return failed(errno);

  // A replaced file keeps the permissions it had.
  std::error_code ec;
  const std::filesystem::file_status old = std::filesystem::status(staged.target, ec);
  if (!ec && std::filesystem::is_regular_file(old)) {
    std::filesystem::permissions(staged.temp, old.permissions(), ec);
    if (ec) {
      std::filesystem::remove(staged.temp, ec);
      return FileWriteFailure{file.path, "cannot keep its permissions"};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<FileWriteFailure> CheckWritable(const std::filesystem::path& path) {
  const std::filesystem::path target = ResolveLinks(path);
  const std::filesystem::path temp = TemporaryOf(target);
  if (auto occupied = Occupied(path, target, temp)) return occupied;
  errno = 0;
  if (!OpenForWriting(temp)) {
    const int error = errno;
    return FileWriteFailure{path, Reason(error)};
  }
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  return std::nullopt;
}

std::optional<FileWriteFailure> WriteFilesAtomically(const std::vector<FileToWrite>& files,
                                                     const KeepWriting& keepWriting) {
  std::vector<Staged> staged(files.size());
  const auto removeTemps = [&](std::size_t from, std::size_t to) {
    std::error_code ignored;
    for (std::size_t k = from; k < to; ++k) std::filesystem::remove(staged[k].temp, ignored);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failure = Stage(files[i], staged[i], keepWriting)) {
      removeTemps(0, i);
      return failure;
    }
  }
  // The last moment a stop leaves everything as it was: the renames that follow are quick,
  // and once one is done the set is completed.
  if (keepWriting && !keepWriting()) {
    removeTemps(0, files.size());
    return StoppedAt(files.empty() ? std::filesystem::path() : files.front().path);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    std::filesystem::rename(staged[i].temp, staged[i].target, ec);
    if (ec) {
      const std::string reason = ec.message();
      removeTemps(i, files.size());
      return FileWriteFailure{files[i].path, reason};
    }
  }
  return std::nullopt;
}

std::optional<FileWriteFailure> WriteFileAtomically(const std::filesystem::path& path,
                                                    std::string_view bytes) {
  return WriteFilesAtomically({{path, std::string(bytes)}});
}

}  // namespace zole
