#pragma once
// Qt's own texts (the standard dialogs and their buttons: a file dialog, Save, Cancel) in
// Japanese, the window's language, whatever the system's language is.

#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace zole {

// Where Qt's translation of its own texts is looked for: a "translations" folder beside the
// program first (the Windows package), then Qt's own folder.
QStringList QtTranslationFolders(const QString& programFolder);

// Loads qtbase_ja from the first folder that has it into `translator` and installs it in
// `app`. False when no folder has it: the dialogs then speak English, and nothing else changes.
bool InstallJapaneseQtTexts(QCoreApplication& app, QTranslator& translator, const QStringList& folders);

}  // namespace zole
