/*
 * Turns a meter number typed into one field into the HDLC address shown read-only in the other.
 * Every change of the number runs calculate_address(), which reads the text and writes the result,
 * so emptying the field by its button empties the address as well. The copy button puts the shown
 * address on the clipboard, and Escape closes the window.
 */
#include "app/address_calculator.h"

#include "common/address.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddressCalculator::AddressCalculator(QWidget *parent)
    : QWidget(parent),
      meter_number_edit(new QLineEdit),
      address_edit(new QLineEdit),
      clear_button(new QPushButton(tr("Очистить"))),
      copy_button(new QPushButton(tr("Копировать")))
{
    setWindowTitle(tr("Калькулятор адреса"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    meter_number_edit->setObjectName(QStringLiteral("meter_number_edit"));
    address_edit->setObjectName(QStringLiteral("address_edit"));
    clear_button->setObjectName(QStringLiteral("clear_button"));
    copy_button->setObjectName(QStringLiteral("copy_button"));
    // One validator serves both fields and is owned by the window; it limits typing to 0 through
    // 2147459999.
    auto *validator = new QIntValidator(0, 2147459999, this);
    meter_number_edit->setValidator(validator);
    address_edit->setValidator(validator);
    address_edit->setReadOnly(true);

    // The layout makes the fields and buttons, created without a parent, children of this window,
    // which then deletes them.
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Номер ПУ")), 0, 0);
    grid->addWidget(meter_number_edit, 0, 1);
    grid->addWidget(clear_button, 0, 2);
    grid->addWidget(new QLabel(tr("Адрес")), 1, 0);
    grid->addWidget(address_edit, 1, 1);
    grid->addWidget(copy_button, 1, 2);
    setFixedSize(300, 80);

    // textChanged also fires for changes made by code, which the clear button relies on;
    // textEdited would not.
    connect(meter_number_edit, &QLineEdit::textChanged, this, &AddressCalculator::calculate_address);
    connect(clear_button, &QPushButton::clicked, meter_number_edit, &QLineEdit::clear);
    connect(copy_button, &QPushButton::clicked, this, &AddressCalculator::copy_to_clipboard_clicked);
}

void AddressCalculator::calculate_address()
{
    const QString text = meter_number_edit->text();
    if (text.isEmpty()) {
        address_edit->clear();
        return;
    }
    const uint number = text.toUInt();
    if (number == 0)
        return;
    address_edit->setText(QString::number(hdlc_address_from_meter_number(number)));
}

void AddressCalculator::copy_to_clipboard_clicked()
{
    QApplication::clipboard()->setText(address_edit->text());
}

// A plain QWidget, unlike a QDialog, does not close on Escape by itself.
void AddressCalculator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
