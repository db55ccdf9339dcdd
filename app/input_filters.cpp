#include "app/input_filters.h"

#include <QKeyEvent>
#include <algorithm>
#include <string>
#include <QLineEdit>

namespace zole {

namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The characters a key press types: none for keys such as arrows and for shortcuts (Ctrl, or
// Ctrl with Shift, which a line edit does not type), but Alt and AltGr (Ctrl+Alt) do type, and
// a press may carry several characters.
std::u32string TypedText(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) return {};
  std::u32string typed;
  for (const char32_t c : event.text().toUcs4()) {
    if (c >= 0x20 && c != 0x7F) typed += c;
  }
  return typed;
}

}  // namespace

bool KeyAllowed(KeyClass keys, char32_t c) {
  if (c >= U'0' && c <= U'9') return true;
  if (c == U'\r' || c == U'\b') return true;
  if (c == U'.') return keys != KeyClass::D;
  if (c == U'-') return keys == KeyClass::DPM;
  return false;
}

void KeyFilter::Install(QLineEdit* box, KeyClass keys, QLineEdit* next, EnterAction onEnter) {
  rules_[box] = Rule{keys, next, std::move(onEnter)};
  // An input method would type around the key filter.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto rule = rules_.find(watched);
  if (rule == rules_.end()) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (IsEnter(key.key())) {
    if (rule->second.onEnter) {
      rule->second.onEnter();
    } else if (rule->second.next) {
      rule->second.next->setFocus(Qt::TabFocusReason);
    }
    return true;
  }
  const KeyClass keys = rule->second.keys;
  const std::u32string typed = TypedText(key);
  return std::any_of(typed.begin(), typed.end(), [&](char32_t c) { return !KeyAllowed(keys, c); });
}

bool FormKeyAllowed(const QKeyEvent& event) {
  if (IsEnter(event.key()) || event.key() == Qt::Key_Backspace) return true;
  const std::u32string typed = TypedText(event);
  return std::all_of(typed.begin(), typed.end(),
                     [](char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.'; });
}

}  // namespace zole
