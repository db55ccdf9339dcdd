#pragma once
// The number boxes take only the keys of their class, and Enter either moves the focus to
// the next box of a chain or does nothing. Keys that do not type a character (arrows,
// Delete, Tab, the clipboard shortcuts) pass: a pasted text that is not a number is caught
// by the command that reads the box.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string_view>

class QLineEdit;
class QKeyEvent;

namespace zole {

enum class KeyClass {
  D,    // digits
  DP,   // digits and "."
  DPM,  // digits, "." and "-"
};

// Whether a typed character passes the class. Enter and Backspace always pass the class
// (Enter is then consumed by the box).
bool KeyAllowed(KeyClass keys, char32_t c);

struct BoxFilter {
  std::string_view box;  // object name of the edit box
  KeyClass keys;
  std::string_view next;  // box that Enter moves to; empty: Enter is only consumed
};

// Every filtered box of the window (the other boxes take any key).
inline constexpr std::array<BoxFilter, 19> kBoxFilters{{
    {"Edit2", KeyClass::DP, "Edit7"},   {"Edit7", KeyClass::DP, "Edit11"},
    {"Edit11", KeyClass::DP, "Edit4"},  {"Edit4", KeyClass::DP, ""},
    {"Edit3", KeyClass::D, "Edit5"},    {"Edit5", KeyClass::D, "Edit23"},
    {"Edit12", KeyClass::DPM, "Edit2"}, {"Edit6", KeyClass::DP, ""},
    {"Edit19", KeyClass::D, ""},        {"Edit17", KeyClass::DPM, ""},
    {"Edit15", KeyClass::D, ""},        {"Edit20", KeyClass::DP, ""},
    {"Edit13", KeyClass::D, ""},        {"Edit18", KeyClass::D, ""},
    {"Edit21", KeyClass::D, ""},        {"Edit22", KeyClass::DP, ""},
    {"Edit24", KeyClass::D, ""},        {"Edit25", KeyClass::D, ""},
    {"Edit26", KeyClass::DPM, ""},
}};

// Enforces the filters on the boxes it is installed on.
class KeyFilter : public QObject {
  Q_OBJECT
 public:
  using EnterAction = std::function<void()>;

  explicit KeyFilter(QObject* parent = nullptr) : QObject(parent) {}
  // `onEnter` replaces the focus move (empty: only consume Enter, or move to `next`).
  void Install(QLineEdit* box, KeyClass keys, QLineEdit* next, EnterAction onEnter = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Rule {
    KeyClass keys;
    QLineEdit* next;
    EnterAction onEnter;
  };
  std::map<QObject*, Rule> rules_;
};

// The window's own filter for keys that reach it while no box has the focus: digits, ".",
// Enter and Backspace pass.
bool FormKeyAllowed(const QKeyEvent& event);

}  // namespace zole
