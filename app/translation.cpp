#include "app/translation.h"

#include "app/log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The compiled translations live in this library; a reference links them in. Outside the
// namespace: the resource's initialiser is declared where this is called.
static void init_translation_resources()
{
    Q_INIT_RESOURCE(translations);
}

namespace {
// Marks the translators installed here, so that a later call replaces them.
const char *const translator_name = "configurator_translation";

bool install_file(QCoreApplication &app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    translator->setObjectName(QString::fromLatin1(translator_name));
    if (!translator->load(name, folder)) {
        qCDebug(lc_app) << "Translation missing:" << name << "in" << folder;
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}
} // namespace

bool install_translation(QCoreApplication &app)
{
    return install_translation(app, QLocale::system());
}

bool install_translation(QCoreApplication &app, const QLocale &locale)
{
    for (QTranslator *t :
         app.findChildren<QTranslator *>(QString::fromLatin1(translator_name), Qt::FindDirectChildrenOnly)) {
        app.removeTranslator(t);
        delete t;
    }
    if (locale.language() != QLocale::English) {
        // Qt's own texts are English in the library itself; the Russian ones come from the
        // system. Without them Qt's dialogs stay English, the program's texts do not change.
        install_file(app, QStringLiteral("qt_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
        return false;
    }
    init_translation_resources();
    return install_file(app, QStringLiteral("configurator_en.qm"), QStringLiteral(":/translations"));
}
