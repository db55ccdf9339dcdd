// The CAD's command-line and history texts through the parsers that search them: arbitrary
// bytes split into two markers and a text. Run it from the fuzz preset:
//   build/fuzz/fuzz/fuzz_prompt_text -max_len=512 CORPUS

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/prompt_text.h"

namespace {

// The next part of the input up to a NUL byte (the rest when there is none).
std::string_view TakePart(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zole;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view after = TakePart(rest);
  const std::string_view before = TakePart(rest);
  const std::string_view text = rest;

  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() > text.size()) std::abort();
  // Every answer is a part of the text it was cut from.
  const std::string last = TextAfterLast(after, text);
  if (!last.empty() && text.find(last) == std::string_view::npos) std::abort();
  const std::string between = ExtractBetween(after, before, text);
  if (!between.empty() && text.find(between) == std::string_view::npos) std::abort();

  TAcadPoint p;
  (void)ParsePoint(text, p);
  (void)ParsePoint(between, p);
  long double x = 0, y = 0, z = 0;
  (void)ParseXYZ(last, x, y, z);
  return 0;
}
