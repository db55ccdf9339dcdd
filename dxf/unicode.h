#pragma once
// UTF-8, the encoding of every string inside the program, to and from UTF-16, the form the
// window system and the Win32 code-page calls take, and file paths as UTF-8 text. A change of
// encoding form only; code pages are codepage.h's business.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zole {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when there is none
// (overlong forms, surrogates and values above U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view s);

struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;  // bytes taken
};
// The character at the start of a non-empty `s`; a byte that starts no well-formed sequence is
// taken alone as U+FFFD.
Utf8Char NextUtf8Char(std::string_view s);

void AppendUtf8(std::string& out, char32_t code);

// Ill-formed input becomes U+FFFD: a byte of UTF-8, a lone surrogate of UTF-16.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The CAD's escapes of characters a file's code page lacks, "\U+XXXX" (four hexadecimal
// digits; a surrogate pair as two escapes), as the characters they stand for. An escape of a
// control character or of a lone surrogate stays as written: it would break a name or a line.
std::string DecodeUnicodeEscapes(std::string_view utf8);

// A path as UTF-8 text (what is typed into the CAD or shown to the user), and back.
std::string PathToUtf8(const std::filesystem::path& path);
std::filesystem::path Utf8ToPath(std::string_view utf8);

}  // namespace zole
