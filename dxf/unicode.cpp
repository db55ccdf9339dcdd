#include "dxf/unicode.h"

#include <optional>

namespace zole {

namespace {

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

constexpr char16_t kHighSurrogate = 0xD800;
constexpr char16_t kLowSurrogate = 0xDC00;
constexpr char16_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool IsHighSurrogate(char32_t u) { return u >= kHighSurrogate && u < kLowSurrogate; }
bool IsLowSurrogate(char32_t u) { return u >= kLowSurrogate && u <= kLastSurrogate; }

constexpr std::string_view kEscape = "\\U+";
constexpr std::size_t kEscapeDigits = 4;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

// The code of the escape at the start of `s`, or nothing when `s` starts with no escape.
std::optional<char32_t> EscapeAt(std::string_view s) {
  if (s.size() < kEscape.size() + kEscapeDigits || s.substr(0, kEscape.size()) != kEscape) return std::nullopt;
  char32_t code = 0;
  for (const char c : s.substr(kEscape.size(), kEscapeDigits)) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    code = code * 16 + static_cast<char32_t>(digit);
  }
  return code;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const unsigned lead = Byte(s, 0);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned lo = 0x80;
  unsigned hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead == 0xE0) {
    n = 3, lo = 0xA0;
  } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
    n = 3;
  } else if (lead == 0xED) {
    n = 3, hi = 0x9F;
  } else if (lead == 0xF0) {
    n = 4, lo = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    n = 4;
  } else if (lead == 0xF4) {
    n = 4, hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || Byte(s, 1) < lo || Byte(s, 1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (Byte(s, i) < 0x80 || Byte(s, i) > 0xBF) return 0;
  }
  return n;
}

Utf8Char NextUtf8Char(std::string_view s) {
  const std::size_t n = Utf8SequenceLength(s);
  if (n == 0) return {kReplacementCharacter, 1};
  if (n == 1) return {Byte(s, 0), 1};
  // The lead byte keeps 7 - n bits of the code point, every continuation byte six.
  char32_t code = Byte(s, 0) & (0xFFu >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) code = (code << 6) | (Byte(s, i) & 0x3Fu);
  return {code, n};
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < kFirstSupplementary) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = NextUtf8Char(utf8.substr(i));
    i += c.length;
    if (c.code < kFirstSupplementary) {
      out += static_cast<char16_t>(c.code);
    } else {
      const char32_t v = c.code - kFirstSupplementary;
      out += static_cast<char16_t>(kHighSurrogate + (v >> 10));
      out += static_cast<char16_t>(kLowSurrogate + (v & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (IsHighSurrogate(code) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      code = kFirstSupplementary + ((code - kHighSurrogate) << 10) + (utf16[i + 1] - kLowSurrogate);
      ++i;
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = kReplacementCharacter;
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::string DecodeUnicodeEscapes(std::string_view utf8) {
  if (utf8.find(kEscape) == std::string_view::npos) return std::string(utf8);
  constexpr std::size_t kLength = kEscape.size() + kEscapeDigits;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> code = EscapeAt(utf8.substr(i));
    if (!code) {
      out += utf8[i++];
      continue;
    }
    if (IsHighSurrogate(*code)) {
      const std::optional<char32_t> low = EscapeAt(utf8.substr(i + kLength));
      if (low && IsLowSurrogate(*low)) {
        AppendUtf8(out, kFirstSupplementary + ((*code - kHighSurrogate) << 10) + (*low - kLowSurrogate));
        i += 2 * kLength;
        continue;
      }
    }
    if (*code < kFirstPrintable || *code == kDelete || IsHighSurrogate(*code) || IsLowSurrogate(*code)) {
      out.append(utf8.substr(i, kLength));
    } else {
      AppendUtf8(out, *code);
    }
    i += kLength;
  }
  return out;
}

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path Utf8ToPath(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace zole
