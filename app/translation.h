#pragma once

// The English translation carried in the program: installed when the system's language is
// English (or the LANGUAGE variable asks for it); every other language keeps the Russian texts.

class QCoreApplication;
class QLocale;

// True when a translation was installed.
bool install_translation(QCoreApplication &app);
bool install_translation(QCoreApplication &app, const QLocale &locale);
