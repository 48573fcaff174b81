// The program's start: the application object and its names, the translation, the main window.

#include "app/main_window.h"
#include "app/meta_types.h"
#include "app/translation.h"
#include "common/log.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Both before the application object exists.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    QApplication app(argc, argv);
    // These names place the settings store.
    QApplication::setOrganizationName(QStringLiteral("Orvenn"));
    QApplication::setOrganizationDomain(QStringLiteral("https://orvenn.example"));
    QApplication::setApplicationName(QStringLiteral("Configurator Talmir"));

#ifdef NDEBUG
    // Users do not read debug lines; QT_LOGGING_RULES turns a folder's back on.
    switch_debug_lines_off();
#endif
    qRegisterMetaType<QVariant>("QVariant");
    register_meta_types();
    install_translation(app);

    MainWindow window(MainWindow::executable_name(QCoreApplication::applicationFilePath()));
    window.showMaximized();
    // The start-up login, before the event loop.
    window.Authorize();
    return app.exec();
}
