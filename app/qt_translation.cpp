#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zole {

QStringList QtTranslationFolders(const QString& programFolder) {
  return {QDir(programFolder).filePath(QStringLiteral("translations")),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool InstallJapaneseQtTexts(QCoreApplication& app, QTranslator& translator, const QStringList& folders) {
  for (const QString& folder : folders) {
    if (translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        folder)) {
      return app.installTranslator(&translator);
    }
  }
  return false;
}

}  // namespace zole
