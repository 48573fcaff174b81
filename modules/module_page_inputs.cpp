#include "modules/module_page_inputs.h"

#include "common/combo_box.h"
#include "modules/module_info.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLineEdit>

namespace {

QString page_tr(const char *text)
{
    return QCoreApplication::translate("BaseExternalWgt", text);
}

} // namespace

QLineEdit *make_text_input(QWidget *page, QValidator *validator)
{
    auto *input = new QLineEdit(page);
    input->setValidator(validator);
    return input;
}

QLineEdit *make_password_input(QWidget *page)
{
    auto *input = new QLineEdit(page);
    input->setEchoMode(QLineEdit::Password);
    input->setMinimumWidth(300);
    return input;
}

QLineEdit *make_port_input(QWidget *page)
{
    auto *input = new QLineEdit(page);
    input->setValidator(new QIntValidator(0, 65535, input));
    input->setMinimumWidth(300);
    return input;
}

QComboBox *make_sim_choice(QWidget *page)
{
    auto *choice = new QComboBox(page);
    for (int key : {0, 1})
        choice->addItem(SIM_NAMES.value(key), unsigned(key));
    return choice;
}

QComboBox *make_antenna_choice(QWidget *page)
{
    auto *choice = new QComboBox(page);
    choice->addItem(page_tr("Внутренняя"), 0u);
    choice->addItem(page_tr("Внешняя"), 1u);
    return choice;
}

QComboBox *make_lumo_mode_choice(QWidget *page)
{
    auto *choice = new QComboBox(page);
    choice->addItem(page_tr("Стандартный"), 0u);
    choice->addItem(page_tr("Ускоренный"), 1u);
    choice->setToolTip(page_tr("Стандартный - обмен данными с использованием всех возможностей Lumo.") +
                       QStringLiteral("\n") +
                       page_tr("Ускоренный - оптимизированный обмен данными для ускорения опроса по "
                               "прозрачному каналу,") +
                       QStringLiteral("\n") +
                       page_tr("часть функций Lumo отключена, синхронизация времени не выполняется."));
    return choice;
}

uint16_t port_value(const QLineEdit *input)
{
    return input->text().isEmpty() ? 0 : uint16_t(input->text().toUInt());
}

void set_port_text(QLineEdit *input, uint16_t port)
{
    if (port != 0)
        input->setText(QString::number(port));
}

unsigned current_data(const QComboBox *choice)
{
    return choice->currentIndex() < 0 ? 0u : choice->currentData().toUInt();
}

void select_or_clear(QComboBox *choice, unsigned value)
{
    if (!select_by_data(choice, value))
        choice->setCurrentIndex(-1);
}

void select_if_present(QComboBox *choice, unsigned value)
{
    select_by_data(choice, value);
}
