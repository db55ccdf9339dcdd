#include "cli/outputs.h"

#include <system_error>

#include "cli/cli_common.h"
#include "cli/run_context.h"
#include "dxf/unicode.h"

namespace zole::cli {

namespace {

// The same file: by identity when both exist, else by the path with its links resolved.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec) return same;
  }
  const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
  if (ec) return false;
  const std::filesystem::path cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

}  // namespace

void CheckOutputs(const std::vector<std::filesystem::path>& inputs, const std::vector<std::filesystem::path>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::filesystem::path& out = outputs[i];
    if (out.empty()) continue;
    for (const std::filesystem::path& in : inputs) {
      if (!in.empty() && SameFile(in, out)) {
        throw BadInput{"the output " + PathToUtf8(out) + " is the input " + PathToUtf8(in) + "; nothing was written"};
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!outputs[j].empty() && SameFile(outputs[j], out)) {
        throw BadInput{"two outputs name the same file: " + PathToUtf8(outputs[j]) + " and " + PathToUtf8(out)};
      }
    }
  }
  // Found now, not after a computation of minutes; the probe's temporary file is removed at once.
  const TemporaryFilesSection probing;
  for (const std::filesystem::path& out : outputs) {
    if (out.empty()) continue;
    if (const auto refused = CheckWritable(out)) throw BadInput{refused->Message() + "; nothing was computed"};
  }
  if (Interrupted()) throw Stopped{};
}

void CommandOutputs::Drawing(const ResultDrawing& drawing, const std::filesystem::path& path) {
  auto bytes = ResultDrawingBytes(drawing);
  if (auto* refused = std::get_if<SaveOutcome>(&bytes)) throw WriteFailure{refused->message};
  files_.push_back({path, std::move(std::get<std::string>(bytes))});
}

void CommandOutputs::Text(std::string text, const std::filesystem::path& path) {
  files_.push_back({path, std::move(text)});
}

void CommandOutputs::WriteAll() const {
  const TemporaryFilesSection writing;
  if (const auto failure = WriteFilesAtomically(files_, [] { return !Interrupted(); })) {
    if (failure->stopped) throw Stopped{};
    throw WriteFailure{failure->Message()};
  }
  // Still inside the section: no moment in which a stop could end the run as "nothing written".
  OutputsInPlace();
}

}  // namespace zole::cli
