#pragma once
// A TEXT's value as the CAD shows it: the control codes typed for the characters a keyboard
// lacks are drawn as those characters. The value itself keeps the codes (the real CAD needs
// them in a drawing); only what is shown changes.

#include <string>
#include <string_view>

namespace zole {

// %%d -> °, %%c -> ⌀, %%p -> ±, %%% -> %, either case; %%o and %%u (over- and underline on or
// off) show nothing. Any other "%%" stays as it is. UTF-8 in and out.
std::string ShownText(std::string_view value);

}  // namespace zole
