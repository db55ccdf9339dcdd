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

std::optional<FileWriteFailure> WriteFileAtomically(const std::filesystem::path& path,
                                                    std::string_view bytes) {
  std::filesystem::path temp = path;
  temp += ".zole-tmp";
  const auto failed = [&](std::string reason) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return FileWriteFailure{path, std::move(reason)};
  };

  errno = 0;
  FileHandle out = OpenForWriting(temp);
  if (!out) {
    const int error = errno;
    return FileWriteFailure{path, Reason(error)};  // nothing was created
  }
  errno = 0;
  const bool written =
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size()) &&
      std::fflush(out.get()) == 0;
  if (!written) {
    const int error = errno;
    out.reset();
    return failed(Reason(error));
  }
  errno = 0;
  if (std::fclose(out.release()) != 0) {
    const int error = errno;
    return failed(Reason(error));
  }

  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return failed(ec.message());
  return std::nullopt;
}

}  // namespace zole
