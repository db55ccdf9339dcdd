#include "dxf/atomic_file.h"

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

std::optional<FileWriteFailure> Stage(const FileToWrite& file, Staged& staged) {
  staged.target = ResolveLinks(file.path);
  staged.temp = staged.target;
  staged.temp += ".zole-tmp";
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
  errno = 0;
  const std::string_view bytes = file.bytes;
  const bool written =
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size()) &&
      std::fflush(out.get()) == 0;
  if (!written) {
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

std::optional<FileWriteFailure> WriteFilesAtomically(const std::vector<FileToWrite>& files) {
  std::vector<Staged> staged(files.size());
  const auto removeTemps = [&](std::size_t from, std::size_t to) {
    std::error_code ignored;
    for (std::size_t k = from; k < to; ++k) std::filesystem::remove(staged[k].temp, ignored);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failure = Stage(files[i], staged[i])) {
      removeTemps(0, i);
      return failure;
    }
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
