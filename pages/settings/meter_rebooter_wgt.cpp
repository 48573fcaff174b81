/*
 * Shows a reboot button and turns a confirmed click into the reboot_meter signal. Nothing is sent
 * to the meter from here, so whoever receives the signal must carry out the restart.
 */
#include "pages/settings/meter_rebooter_wgt.h"

#include "common/connection_boxes.h"
#include "pages/settings/form_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MeterRebooterWgt::MeterRebooterWgt(QWidget *parent) : QWidget(parent)
{
    auto *button = new QPushButton(tr("Перезагрузить ПУ"), this);
    button->setObjectName(QStringLiteral("btn_reboot"));
    connect(button, &QPushButton::clicked, this, &MeterRebooterWgt::btnRebootClicked);

    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Перезагрузка ПУ"), this));
    layout->addLayout(row);
    layout->addStretch();
}

void MeterRebooterWgt::btnRebootClicked()
{
    // The question is asked on every click. An answer other than Ok, Cancel included, ends the
    // slot with no signal.
    const QMessageBox::StandardButton answer = connection_prompt().question(
        nullptr, tr("Перезагрузка ПУ"),
        tr("Будет осуществлена перезагрузка ПУ.\nПерезапуск счетчика займет около 15 "
           "секунд.\nВы уверены?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        emit reboot_meter();
}
