#include "pages/settings/pulse_output_bytes.h"

#include "pages/settings/form_style.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QLineEdit *make_pulse_number_field(const char *name, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setFont(caption_font());
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

uint32_t pulse_field_number(const QLineEdit *field)
{
    bool ok = false;
    const uint value = field->text().toUInt(&ok, 10);
    return ok ? value : 0;
}

void select_pulse_mode(QComboBox *list, int mode)
{
    list->setCurrentIndex(list->findData(mode));
}

uint8_t pulse_mode_byte(const QComboBox *list)
{
    return uint8_t(list->currentData().toInt());
}
