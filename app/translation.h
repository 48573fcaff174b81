#pragma once

// The program speaks English when the system's language is English (LANG=en_GB.UTF-8, say) and
// Russian otherwise. Qt's own texts (file dialogs, standard buttons) follow it: Qt's Russian
// translation from the system (Debian's qttranslations5-l10n) is installed beside the program's.

class QCoreApplication;
class QLocale;

// Installs the translations of the language for the locale, in place of those an earlier call
// installed. True when the program's English translation was installed.
bool install_translation(QCoreApplication &app);
bool install_translation(QCoreApplication &app, const QLocale &locale);
