#include "cli/json_text.h"

#include "dxf/codepage.h"

namespace zole::cli {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // A file name that is not UTF-8 would make the whole document invalid JSON.
  for (const char c : SanitizeUtf8(s).text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace zole::cli
