// Zole: the window beside the CAD.

#include <QApplication>
#include <QStandardPaths>

#include "app/file_places.h"
#include "app/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zole"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zole"));

  const zole::FilePlaces places = zole::ChooseFilePlaces(
      QCoreApplication::applicationFilePath().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  zole::TForm1 form(places);
  form.show();
  return QApplication::exec();
}
