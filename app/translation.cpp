#include "app/translation.h"

#include "app/log.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool install_translation(QCoreApplication &app)
{
    return install_translation(app, QLocale::system());
}

bool install_translation(QCoreApplication &app, const QLocale &locale)
{
    if (locale.language() != QLocale::English)
        return false;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/configurator_en.qm"))) {
        qCDebug(lc_app) << "English translation missing";
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}
