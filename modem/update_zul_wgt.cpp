/*
 * Shows the log above the update button and turns a click into a chosen file: the path is noted in
 * the log and then announced by fw_file_choosed, while a cancelled dialog does nothing. The image
 * is neither opened nor checked here.
 */
#include "modem/update_zul_wgt.h"

#include "common/app_folder.h"
#include "common/clock.h"
#include "common/prompt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

UpdateZULWgt::UpdateZULWgt(QWidget *parent) : QWidget(parent)
{
    log = new QTextEdit(this);
    log->setReadOnly(true);
    btn_update_fw = new QPushButton(tr("Обновить прошивку"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_update_fw);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(log);
    layout->addLayout(buttons);

    connect(btn_update_fw, &QPushButton::clicked, this, &UpdateZULWgt::btn_update_fw_clicked);
}

void UpdateZULWgt::add_text_log(QString text)
{
    log->append(app_clock().now().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + text);
}

void UpdateZULWgt::clear_log()
{
    log->clear();
}

void UpdateZULWgt::enable_update_fw_button(bool enable)
{
    btn_update_fw->setEnabled(enable);
}

void UpdateZULWgt::btn_update_fw_clicked()
{
    // The program's own folder, where the executable is.
    const QString path
        = prompt().open_file_name(nullptr, tr("Выбор прошивки роутера"),
                                  QCoreApplication::applicationDirPath(), QStringLiteral("fw (*.bin)"));
    if (path.isEmpty())
        return;
    // Logged before the signal, so that this line stands above whatever the receivers add to the
    // log while they handle the choice.
    add_text_log(tr("Выбран файл: ") + path);
    emit fw_file_choosed(path);
}
