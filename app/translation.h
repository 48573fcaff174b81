#pragma once

// The English translation carried in the program: installed when the system's language is
// English (LANG=en_GB.UTF-8, say); every other language keeps the Russian texts.

class QCoreApplication;
class QLocale;

// True when a translation was installed.
bool install_translation(QCoreApplication &app);
bool install_translation(QCoreApplication &app, const QLocale &locale);
