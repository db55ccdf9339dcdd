/*
 * Matches names by walking the pattern and the name together: each element consumes one character
 * of the name, "*" recursively tries every remaining length, and MatchSet decodes a "[...]" set
 * and reports where it ends. MatchesNameList splits the list at unquoted commas and accepts on the
 * first matching pattern.
 */
#include "simcad/cad_wildcard.h"

#include "dxf/names.h"

namespace zole {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Matches a "[...]" set starting at pattern[i] (just after "["); sets `end` past the "]".
bool MatchSet(std::string_view pattern, std::size_t i, char c, std::size_t& end) {
  bool negate = false;
  if (i < pattern.size() && pattern[i] == '~') {
    negate = true;
    ++i;
  }
  bool hit = false;
  bool first = true;
  // A "]" first in the set (after any "~") is a member, so "[]a]" matches ] or a.
  while (i < pattern.size() && (pattern[i] != ']' || first)) {
    first = false;
    char lo = pattern[i];
    if (lo == '`' && i + 1 < pattern.size()) lo = pattern[++i];
    char hi = lo;
    // A "-" just before "]" is a member, not a range: "[a-c]" matches B, and "[a-]" matches a or
    // -.
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      hi = pattern[i + 2];
      i += 2;
    }
    if (AsciiUpper(c) >= AsciiUpper(lo) && AsciiUpper(c) <= AsciiUpper(hi)) hit = true;
    ++i;
  }
  end = i < pattern.size() ? i + 1 : i;
  return hit != negate;
}

bool Match(std::string_view p, std::size_t i, std::string_view s, std::size_t j) {
  while (i < p.size()) {
    const char c = p[i];
    if (c == '*') {
      // k reaches s.size() so that "*" may match nothing; "A*B" against "AXB" fails at k=1 and
      // succeeds at k=2.
      for (std::size_t k = j; k <= s.size(); ++k) {
        if (Match(p, i + 1, s, k)) return true;
      }
      return false;
    }
    if (j >= s.size()) return false;
    const char d = s[j];
    bool ok = false;
    std::size_t next = i + 1;
    switch (c) {
      case '?':
        ok = true;
        break;
      case '#':
        ok = IsDigit(d);
        break;
      case '@':
        ok = IsLetter(d);
        break;
      case '.':
        ok = !IsDigit(d) && !IsLetter(d);
        break;
      case '[':
        ok = MatchSet(p, i + 1, d, next);
        break;
      case '`':
        if (i + 1 < p.size()) {
          ok = AsciiUpper(p[i + 1]) == AsciiUpper(d);
          next = i + 2;
        } else {
          // A reverse quote that ends the pattern matches a literal reverse quote.
          ok = d == '`';
        }
        break;
      default:
        ok = AsciiUpper(c) == AsciiUpper(d);
    }
    if (!ok) return false;
    i = next;
    ++j;
  }
  return j == s.size();
}

}  // namespace

std::vector<std::string> SplitNameList(std::string_view list) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A quoted comma keeps its reverse quote, so Match still reads it literally and "A`,B" stays
    // one pattern.
    if (list[i] == '`' && i + 1 < list.size()) {
      out.back() += list.substr(i, 2);
      ++i;
    } else if (list[i] == ',') {
      out.emplace_back();
    } else {
      out.back() += list[i];
    }
  }
  return out;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // A lone "~" negates the empty pattern and so matches every non-empty name.
  if (!pattern.empty() && pattern.front() == '~') return !Match(pattern, 1, name, 0);
  return Match(pattern, 0, name, 0);
}

bool MatchesNameList(std::string_view list, std::string_view name) {
  for (const std::string& pattern : SplitNameList(list)) {
    if (!pattern.empty() && MatchesPattern(pattern, name)) return true;
  }
  return false;
}

}  // namespace zole
