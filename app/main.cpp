// Zole: the window beside the CAD. On Windows it looks for AutoCAD on the desktop; elsewhere
// it starts the simulated CAD and shows it in a window of its own ("Zole some.dxf" opens that
// drawing in it).

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>

#include "app/form1.h"
#include "app/qt_translation.h"
#include "app/window_clock.h"
#include "settings/file_places.h"

#ifdef _WIN32
#include "host/win32_window_system.h"
#else
#include "app/cad_window.h"
#include "simcad/simulated_cad.h"
#include "simcad/simulated_desktop.h"
#endif

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zole"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zole"));
  // Without the translation the standard dialogs speak English; the window works the same.
  QTranslator qtTexts;
  zole::InstallJapaneseQtTexts(app, qtTexts, zole::QtTranslationFolders(QCoreApplication::applicationDirPath()));

  const zole::FilePlaces places = zole::ChooseFilePlaces(
      QCoreApplication::applicationFilePath().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  zole::WindowClock clock;

#ifdef _WIN32
  zole::Win32WindowSystem desktop;
#else
  zole::SimulatedDesktop desktop;
  zole::SimulatedCad cad(desktop);
  clock.Follow([&cad](long long now) { cad.AdvanceTo(now); });
  zole::CadWindow cadWindow(cad, desktop);
  cadWindow.show();
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1) {
    const std::string error = cadWindow.OpenDrawing(args.at(1).toStdString());
    if (!error.empty())
      QMessageBox::warning(&cadWindow, cadWindow.windowTitle(), QString::fromStdString(error));
  }
#endif

  zole::TForm1 form(places, desktop, clock);
#ifndef _WIN32
  // The tool window ends the program, as on Windows (its settings are written then); the CAD
  // window alone only ends the CAD, and is asked first when the tool window closes.
  cadWindow.setAttribute(Qt::WA_QuitOnClose, false);
  form.installEventFilter(new zole::CloseCadFirst(cadWindow, &form));
#endif
  form.show();
  return QApplication::exec();
}
