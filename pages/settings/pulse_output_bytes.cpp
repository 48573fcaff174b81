/*
 * Helpers for forms that edit pulse-output settings: they create number fields, convert fields and
 * lists to numbers, and mark controls as not read. An unread control converts to 0 like a real
 * zero, so pulse_values_held has to be asked before the converted values are sent.
 */
#include "pages/settings/pulse_output_bytes.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
    // 4294967295 is the largest number accepted; 4294967296 fails the conversion and gives 0.
    const uint value = field->text().toUInt(&ok, 10);
    return ok ? value : 0;
}

void select_pulse_mode(QComboBox *list, int mode)
{
    // findData gives -1 for an unknown mode, and index -1 clears the choice.
    list->setCurrentIndex(list->findData(mode));
}

uint8_t pulse_mode_byte(const QComboBox *list)
{
    // Without a current entry the data is invalid and converts to 0.
    return uint8_t(list->currentData().toInt());
}

void show_pulse_values_not_read(std::initializer_list<QLineEdit *> fields,
                                std::initializer_list<QComboBox *> lists,
                                std::initializer_list<QCheckBox *> boxes)
{
    // Borrows the spin boxes' translation context, so one translation serves both.
    const QString not_read = QCoreApplication::translate("SpinBoxReading", "не прочитано");
    for (QLineEdit *field : fields) {
        field->clear();
        field->setPlaceholderText(not_read);
    }
    for (QComboBox *list : lists) {
        list->setPlaceholderText(not_read);
        list->setCurrentIndex(-1);
    }
    for (QCheckBox *box : boxes)
        show_not_read(box);
}

bool pulse_values_held(std::initializer_list<const QLineEdit *> fields,
                       std::initializer_list<const QComboBox *> lists,
                       std::initializer_list<const QCheckBox *> boxes)
{
    // A typed "0" counts as held; only an empty field does not.
    for (const QLineEdit *field : fields)
        if (field->text().isEmpty())
            return false;
    for (const QComboBox *list : lists)
        if (list->currentIndex() < 0)
            return false;
    for (const QCheckBox *box : boxes)
        if (!holds_value(box))
            return false;
    return true;
}
