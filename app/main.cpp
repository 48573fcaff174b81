#include "common/obis.h"
#include "common/types.h"

#include <QApplication>
#include <QMainWindow>

#include <string>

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

    qRegisterMetaType<QVariant>("QVariant");
    qRegisterMetaType<std::string>("std::string");
    register_obis_meta_types();

    QMainWindow window;
    window.showMaximized();
    return app.exec();
}
