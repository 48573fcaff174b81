#include "connection/display_scanner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

DisplayScannerMaker &installed_maker()
{
    // Built on first use, so a maker can be installed even during static initialisation, whatever
    // the order of the source files.
    static DisplayScannerMaker maker;
    return maker;
}

} // namespace

MinimalDisplayScanner::MinimalDisplayScanner(QWidget *parent)
    : DisplayScannerWindow(parent), port_label(new QLabel(this))
{
    setWindowTitle(tr("Поиск ПУ"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(port_label);
    port_label->setObjectName("port_label");
}

void MinimalDisplayScanner::set_port_name(const QString &name)
{
    port = name;
    port_label->setText(name);
}

void set_display_scanner_maker(DisplayScannerMaker maker)
{
    installed_maker() = std::move(maker);
}

DisplayScannerWindow *make_display_scanner()
{
    if (installed_maker())
        return installed_maker()();
    return new MinimalDisplayScanner;
}
