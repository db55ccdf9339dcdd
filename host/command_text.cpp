#include "host/command_text.h"

namespace zole {

namespace {

constexpr std::string_view kNeverInNames = "<>/\\\":;?*|,=`";
constexpr std::string_view kWildcardsAllowedInNames = "#@.~[]";

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A blank, a control character or a quote: the characters that end or redirect typed input.
bool TypesCommands(char c) { return c == ' ' || IsControl(c) || c == '"' || c == '\''; }

std::string Quoted(std::string_view value) { return "「" + std::string(value) + "」"; }

}  // namespace

CommandArgument FileNameArgument(std::string_view path, std::string_view prefix) {
  const std::string name = std::string(prefix) + std::string(path);
  for (const char c : name) {
    if (c == '"' || IsControl(c)) {
      return {
          {},
          "ファイル名" + Quoted(path) +
              "に引用符または制御文字が含まれているため、CAD のコマンドラインに入力できません．"};
    }
  }
  if (name.find(' ') == std::string::npos) return {name, {}};
  return {"\"" + name + "\"", {}};
}

CommandArgument NameArgument(std::string_view name) {
  for (const char c : name) {
    if (TypesCommands(c) || kNeverInNames.find(c) != std::string_view::npos) {
      return {{},
              "名前" + Quoted(name) +
                  "に空白・制御文字・引用符または名前に使えない文字が含まれているため、CAD "
                  "のコマンドラインに入力できません．"};
    }
  }
  if (name.empty()) return {{}, "名前が空のため、CAD のコマンドラインに入力できません．"};
  std::string text;
  for (const char c : name) {
    if (kWildcardsAllowedInNames.find(c) != std::string_view::npos) text += '`';
    text += c;
  }
  return {text, {}};
}

CommandArgument PlainArgument(std::string_view value) {
  for (const char c : value) {
    if (TypesCommands(c)) {
      return {{},
              "値" + Quoted(value) +
                  "に空白・制御文字または引用符が含まれているため、CAD "
                  "のコマンドラインに入力できません．"};
    }
  }
  if (value.empty()) return {{}, "値が空のため、CAD のコマンドラインに入力できません．"};
  return {std::string(value), {}};
}

std::string CommandTooLongMessage(std::size_t units) {
  return "CAD へのコマンドが長すぎます（" + std::to_string(units) + " 文字、上限 " +
         std::to_string(kMaxCommandUnits) + " 文字）．";
}

}  // namespace zole
