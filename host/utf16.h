#pragma once
// UTF-8 (every string inside the program) to and from UTF-16 (the window system's texts).
// A change of encoding form only; code pages are dxf/codepage.h's business.

#include <filesystem>
#include <string>
#include <string_view>

namespace zole {

// Ill-formed input sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The length of the UTF-8 sequence that begins with `lead` (1 for a stray continuation byte).
std::size_t Utf8SequenceLength(char lead);

// A path as UTF-8 text (the text typed into the CAD), and back.
std::string PathToUtf8(const std::filesystem::path& path);
std::filesystem::path Utf8ToPath(std::string_view utf8);

}  // namespace zole
