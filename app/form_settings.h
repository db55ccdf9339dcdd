#pragma once
// The window's controls that hold a setting, each with its entry of the settings table
// (settings/study_settings.h): read at start in one order, written at close in another (the
// file keeps the order in which keys were first written).

#include <QRect>

class QWidget;
namespace Ui {
class TForm1;
}

namespace zole {

class IniFile;

// Fills the controls and places the window; a key that is missing or does not fit its
// control gives the default. `screen` is the screen the window is centred on by default.
void ReadWindowSettings(const IniFile& ini, Ui::TForm1& ui, QWidget& window, const QRect& screen);

// Writes every setting back into `ini`, keeping the keys it does not know.
void WriteWindowSettings(IniFile& ini, const Ui::TForm1& ui, const QWidget& window);

}  // namespace zole
