/*
 * Converts text between code page 932 and UTF-8, turning each character that cannot be converted
 * into a "?" and counting it in `replaced`. On Windows each character is converted on its own
 * through the system's code-page calls. Elsewhere a Cp932Converter opens one iconv handle per
 * direction on first use and keeps it; when the C library lacks CP932 it passes only ASCII.
 * All-ASCII input is copied unchanged in every direction. TextFileToUtf8 chooses a file's
 * encoding: valid UTF-8 is kept, anything else is read as CP932.
 */
#include "dxf/codepage.h"

#include <algorithm>

#include "dxf/unicode.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace zole {

namespace {

constexpr char kReplacement = '?';

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

#ifdef _WIN32

constexpr UINT kCodePage932 = 932;

bool IsCp932Trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

ConvertedText Cp932ToUtf8Impl(std::string_view in) {
  ConvertedText out;
  out.text.reserve(in.size() * 3 / 2);
  for (std::size_t i = 0; i < in.size();) {
    const unsigned char b = Byte(in, i);
    if (b < 0x80) {
      out.text += static_cast<char>(b);
      ++i;
      continue;
    }
    // Two bytes are taken only when a lead byte has a valid trail after it. A lead byte at the
    // end, or before a bad trail, is converted alone; MB_ERR_INVALID_CHARS makes that fail, so it
    // becomes "?" and the next byte is read afresh.
    const bool pair = IsDBCSLeadByteEx(kCodePage932, b) && i + 1 < in.size() &&
                      IsCp932Trail(Byte(in, i + 1));
    const int len = pair ? 2 : 1;
    wchar_t wide[2];
    const int k = MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, in.data() + i, len,
                                      wide, 2);
    // One UTF-16 unit is a whole character; 0 means the bytes are not a CP932 character.
    if (k == 1) {
      AppendUtf8(out.text, static_cast<char32_t>(wide[0]));  // code page 932 has no surrogates
    } else {
      out.text += kReplacement;
      ++out.replaced;
    }
    i += static_cast<std::size_t>(len);
  }
  return out;
}

ConvertedText Utf8ToCp932Impl(std::string_view in) {
  ConvertedText out;
  out.text.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const std::string_view rest = in.substr(i);
    const std::size_t n = Utf8SequenceLength(rest);
    if (n == 1) {
      out.text += rest[0];
      ++i;
      continue;
    }
    bool converted = false;
    if (n > 1) {
      const std::u16string wide = Utf8ToUtf16(rest.substr(0, n));
      char bytes[4];
      BOOL usedDefault = FALSE;
      // WC_NO_BEST_FIT_CHARS keeps a character without an exact CP932 form from turning into a
      // look-alike. It takes the default "?" instead, and `usedDefault` reports that so it is
      // counted as replaced.
      const int k = WideCharToMultiByte(
          kCodePage932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(wide.data()),
          static_cast<int>(wide.size()), bytes, sizeof bytes, "?", &usedDefault);
      if (k > 0 && !usedDefault) {
        out.text.append(bytes, static_cast<std::size_t>(k));
        converted = true;
      }
    }
    if (!converted) {
      out.text += kReplacement;
      ++out.replaced;
    }
    // A sequence length of 0 marks an invalid byte, which is skipped alone.
    i += n == 0 ? 1 : n;
  }
  return out;
}

#else

// What to skip after a character that cannot be converted: one UTF-8 character when there is
// one, otherwise one byte.
std::size_t Utf8SkipLength(std::string_view s) { return NextUtf8Char(s).length; }

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

// Runs one conversion; a character that cannot be converted becomes "?" and the input moves on
// by skipLength(rest of input).
template <typename SkipLength>
ConvertedText RunIconv(iconv_t cd, std::string_view in, std::size_t initialSize,
                       SkipLength skipLength) {
  ConvertedText out;
  std::string& buf = out.text;
  buf.resize(initialSize);
  // Resets the handle's shift state, so a previous call cut short leaves nothing behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t used = 0;
  while (inLeft > 0) {
    char* outPtr = buf.data() + used;
    std::size_t outLeft = buf.size() - used;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Measured before the error is checked, so the output written before a failure is kept.
    used = static_cast<std::size_t>(outPtr - buf.data());
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      // E2BIG consumes nothing it could not write; the same input is retried with a larger buffer.
      buf.resize(buf.size() * 2 + 16);
      continue;
    }
    // EILSEQ (not convertible) or EINVAL (a sequence cut short at the end).
    if (used == buf.size()) buf.resize(buf.size() * 2 + 16);
    // The line above grows a full buffer, so this index is below its size.
    buf[used++] = kReplacement;
    ++out.replaced;
    // Capped by what is left, so a skip length past the end cannot move the pointer beyond the
    // input.
    const std::size_t skip = std::min(inLeft, skipLength(std::string_view(inPtr, inLeft)));
    inPtr += skip;
    inLeft -= skip;
  }
  // Drops the unused tail of the grown buffer.
  buf.resize(used);
  return out;
}

// Without a converter (a C library lacking CP932) only ASCII survives.
ConvertedText AsciiOnly(std::string_view in, bool utf8Input) {
  ConvertedText out;
  for (std::size_t i = 0; i < in.size();) {
    if (Byte(in, i) < 0x80) {
      out.text += in[i++];
      continue;
    }
    out.text += kReplacement;
    ++out.replaced;
    // A UTF-8 character is skipped whole so it gives one "?", not one per byte.
    i += utf8Input ? Utf8SkipLength(in.substr(i)) : 1;
  }
  return out;
}

#endif

}  // namespace

#ifdef _WIN32

struct Cp932Converter::Handles {};

Cp932Converter::Cp932Converter() = default;
Cp932Converter::~Cp932Converter() = default;

ConvertedText Cp932Converter::ToUtf8(std::string_view cp932) {
  // ASCII bytes mean the same in both encodings.
  if (IsAscii(cp932)) return {std::string(cp932), 0};
  return Cp932ToUtf8Impl(cp932);
}

ConvertedText Cp932Converter::FromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return {std::string(utf8), 0};
  return Utf8ToCp932Impl(utf8);
}

#else

struct Cp932Converter::Handles {
  iconv_t toUtf8 = kNoHandle;
  iconv_t fromUtf8 = kNoHandle;
  bool toUtf8Tried = false;
  bool fromUtf8Tried = false;
  ~Handles() {
    if (toUtf8 != kNoHandle) iconv_close(toUtf8);
    if (fromUtf8 != kNoHandle) iconv_close(fromUtf8);
  }
};

Cp932Converter::Cp932Converter() : handles_(std::make_unique<Handles>()) {}
Cp932Converter::~Cp932Converter() = default;

ConvertedText Cp932Converter::ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return {std::string(cp932), 0};
  // Opened only once: a failed open is remembered through `toUtf8Tried` and not retried on every
  // call.
  if (!handles_->toUtf8Tried) {
    handles_->toUtf8 = iconv_open("UTF-8", "CP932");
    handles_->toUtf8Tried = true;
  }
  if (handles_->toUtf8 == kNoHandle) return AsciiOnly(cp932, false);
  // A byte that is no cp932 character is skipped alone, so the next one starts afresh.
  return RunIconv(handles_->toUtf8, cp932, cp932.size() * 3 + 4,
                  [](std::string_view) { return std::size_t{1}; });
}

ConvertedText Cp932Converter::FromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return {std::string(utf8), 0};
  if (!handles_->fromUtf8Tried) {
    handles_->fromUtf8 = iconv_open("CP932", "UTF-8");
    handles_->fromUtf8Tried = true;
  }
  if (handles_->fromUtf8 == kNoHandle) return AsciiOnly(utf8, true);
  return RunIconv(handles_->fromUtf8, utf8, utf8.size() + 4, Utf8SkipLength);
}

#endif

// Each call builds a fresh converter, so its handles are opened and closed again every time.
ConvertedText Cp932ToUtf8(std::string_view cp932) { return Cp932Converter().ToUtf8(cp932); }

ConvertedText Utf8ToCp932(std::string_view utf8) { return Cp932Converter().FromUtf8(utf8); }

ConvertedText SanitizeUtf8(std::string_view bytes) {
  ConvertedText out;
  if (IsAscii(bytes)) {
    out.text = bytes;
    return out;
  }
  out.text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = Utf8SequenceLength(bytes.substr(i));
    // Each invalid byte becomes its own "?", and reading resumes at the next byte.
    if (n == 0) {
      out.text += kReplacement;
      ++out.replaced;
      ++i;
    } else {
      out.text.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

ConvertedText TextFileToUtf8(std::string_view bytes) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Valid UTF-8, which includes pure ASCII, is kept as it is with a leading byte order mark
  // removed: "\xEF\xBB\xBFabc" gives "abc". Bytes such as a lone 0x82 are not valid UTF-8 and send
  // the whole text to CP932.
  if (SanitizeUtf8(bytes).replaced == 0) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    return {std::string(bytes), 0};
  }
  return Cp932ToUtf8(bytes);
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace zole
