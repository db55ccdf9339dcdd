#include "app/input_filters.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zole {

namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The character a key press types, or 0 for keys that type none (arrows, shortcuts, ...).
char32_t TypedCharacter(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return 0;
  const char32_t c = text.toUcs4().value(0);
  return c < 0x20 || c == 0x7F ? 0 : c;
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
  const char32_t c = TypedCharacter(key);
  return c != 0 && !KeyAllowed(rule->second.keys, c);
}

bool FormKeyAllowed(const QKeyEvent& event) {
  if (IsEnter(event.key()) || event.key() == Qt::Key_Backspace) return true;
  const char32_t c = TypedCharacter(event);
  return c == 0 || (c >= U'0' && c <= U'9') || c == U'.';
}

}  // namespace zole
