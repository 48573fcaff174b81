#include "app/translation.h"

#include "app/log.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// The compiled translations live in this library; a reference links them in.
static void init_translation_resources()
{
    Q_INIT_RESOURCE(translations);
}

bool install_translation(QCoreApplication &app)
{
    return install_translation(app, QLocale::system());
}

bool install_translation(QCoreApplication &app, const QLocale &locale)
{
    if (locale.language() != QLocale::English)
        return false;
    init_translation_resources();
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/configurator_en.qm"))) {
        qCDebug(lc_app) << "English translation missing";
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}
