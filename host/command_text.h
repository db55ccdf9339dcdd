#pragma once
// Outside input on the CAD command line. A blank or a carriage return is Enter there and a
// leading apostrophe starts a transparent command, so a path or a name taken from the settings
// or from the program's folder could type commands of its own. Every such value passes through
// here before it is typed: it is quoted where the CAD has quoting (file names) and refused
// where it has none.

#include <cstddef>
#include <string>
#include <string_view>

namespace zole {

// What to type, or why the value must not be typed (a message for the user).
struct CommandArgument {
  std::string text;
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// A file name, enclosed in double quotes when it holds a blank (the CAD's form for long file
// names). `prefix` (the "*" of an exploded insertion) becomes part of the quoted name. Refused
// when it holds a double quote or a control character, which no quoting protects.
CommandArgument FileNameArgument(std::string_view path, std::string_view prefix = {});

// A layer or block name at a prompt that takes a list of names with wildcards (-LAYER, -PURGE).
// Refused when empty or when it holds a blank, a control character, a quote or a character the
// CAD never allows in names (the list separator "," and the wildcards "*" and "?" among them);
// the wildcard characters the CAD does allow in names ("#", "@", ".", "~", "[", "]") are
// escaped with a reverse quote so that the name matches only itself.
CommandArgument NameArgument(std::string_view name);

// Any other value (a number text, a point): refused when empty or when it holds a blank, a
// control character or a quote.
CommandArgument PlainArgument(std::string_view value);

// The most UTF-16 units one typed command may hold (its terminator travels in a buffer of 512).
inline constexpr std::size_t kMaxCommandUnits = 511;

// The message for a command that does not fit the CAD's input buffer.
std::string CommandTooLongMessage(std::size_t units);

}  // namespace zole
