#pragma once
// Text conversion between UTF-8, the encoding of every string inside the program, and code
// page 932 (Shift-JIS as Windows defines it), the encoding of DXF files below AC1021 and of
// every file Zole writes. Nothing else in the program converts text.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zole {

// A converted text and how many characters could not be converted and were replaced by "?".
struct ConvertedText {
  std::string text;
  std::size_t replaced = 0;
};

// Converts many texts in a row without setting up the conversion each time (the DXF reader
// decodes every text value of a file through one of these). Not thread-safe; cheap to make.
class Cp932Converter {
 public:
  Cp932Converter();
  ~Cp932Converter();
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  ConvertedText ToUtf8(std::string_view cp932);
  ConvertedText FromUtf8(std::string_view utf8);

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

ConvertedText Cp932ToUtf8(std::string_view cp932);
ConvertedText Utf8ToCp932(std::string_view utf8);

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by "?";
// for UTF-8 read from outside, which may be damaged.
ConvertedText SanitizeUtf8(std::string_view bytes);

bool IsAscii(std::string_view text);

// A text file the user made (a city list, a points file) as UTF-8: written by a Windows editor it
// is in the system code page (932), elsewhere UTF-8. Bytes that are well-formed UTF-8 are taken
// as UTF-8 (a byte-order mark removed), anything else as code page 932.
ConvertedText TextFileToUtf8(std::string_view bytes);

}  // namespace zole
