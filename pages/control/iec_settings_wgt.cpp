#include "pages/control/iec_settings_wgt.h"

#include "common/page_title.h"

#include <QLabel>
#include <QVBoxLayout>

IEC_Settings_Wgt::IEC_Settings_Wgt(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Настройки МЭК 104"), this));
    layout->addStretch();
}
