/*
 * Builds and fills the form with a meter's identification, summary and radio-link values.
 * build_form lays out the grid and registers the value fields in lists, through which they are
 * later cleared or enabled together; the setters then write each value into its field as it
 * arrives. Some setters depend on earlier ones: the meter type must be in place before the
 * metrological identifier, and the SPODES version before the raw communication software version.
 * The two stored versions decide which rows are shown and where a value goes.
 */
#include "pages/info/widget_info.h"

#include "common/constants.h"
#include "common/cosem_date_time.h"
#include "dlms/request_catalogue.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

// A list of pairs rather than a map, because 53E9 stands for two names and
// set_version_metrologic_soft needs to see both. The list is built once, at the first call.
const QList<std::pair<QByteArray, QString>> &software_names_by_metrological_id()
{
    static const QList<std::pair<QByteArray, QString>> names = {
        {QByteArrayLiteral("A455"), QStringLiteral("ТАЛМИР 1")},
        {QByteArrayLiteral("53E8"), QStringLiteral("ТАЛМИР 3")},
        {QByteArrayLiteral("53E9"), QStringLiteral("ТАЛМИР 1M")},
        {QByteArrayLiteral("53E9"), QStringLiteral("ТАЛМИР 3M")},
    };
    return names;
}

namespace {
// The bytes up to the first NUL, as Latin-1.
// Text bytes as text, other bytes in their form (a date, hexadecimal): never raw bytes.
QString text_of_bytes(const QByteArray &bytes)
{
    return bytes_shown(bytes);
}

// Works on a copy and changes only ASCII a to z, so "a455" shows as "A455"; the caller's bytes
// stay as received.
QString upper_text_of_bytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    for (char &c : copy)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text_of_bytes(copy);
}

// Pads to two digits with a zero: 3 gives "03" and 12 gives "12".
QString two_digits(int16_t v)
{
    return QStringLiteral("%1").arg(int(v), 2, 10, QLatin1Char('0'));
}

// Takes the font by value, so the widget's own font is not changed and the family is kept.
QFont sized(QFont f, bool bold = false)
{
    f.setPointSize(10);
    f.setBold(bold);
    return f;
}
} // namespace

widget_info::widget_info(QWidget *parent) : QWidget(parent)
{
    // Has to come first: the calls below use the grid, the lists and the fields it creates.
    build_form();
    grid->setAlignment(Qt::AlignLeft);
    set_radio_fields_enabled(false);
    update_spodes4_fields();
}

widget_info::~widget_info() = default;

// The grid holds names in column 0, OBIS codes in column 2 and values in column 3; columns 4 and 5
// hold the radio-link names and values. The widgets get this page as parent, which deletes them
// with itself. Fields that a setter needs later are kept in members, the rest are found only by
// object name.
void widget_info::build_form()
{
    setObjectName(QStringLiteral("widget_info"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1015, 900);
    // At most 900 high; no minimum beyond its fields, so that the window fits a 1000-pixel
    // screen (the spacer below the fields gives way first).
    setMaximumHeight(900);

    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(7);
    auto *inner = new QVBoxLayout;
    outer->addLayout(inner);
    grid = new QGridLayout;
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(1);
    grid->setSizeConstraint(QLayout::SetMinAndMaxSize);
    inner->addLayout(grid);
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    const QFont big = sized(font());
    auto label = [&](const char *name, const QString &text, int row, int col, bool large = false) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        if (large)
            l->setFont(big);
        grid->addWidget(l, row, col);
        return l;
    };
    // Makes a read-only field, used directly for the OBIS codes. Such a field is in neither list,
    // so its text survives clear_widget_info.
    auto edit = [&](const char *name, int row, int col, const QString &text = QString()) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        grid->addWidget(e, row, col);
        return e;
    };
    // Every meter value must be made through this helper, or clear_widget_info would leave the
    // last meter's text in it. Column 5 also marks a field as radio-link, to be switched by
    // set_radio_fields_enabled.
    auto value = [&](const char *name, int row, int col = 3) {
        QLineEdit *e = edit(name, row, col);
        value_fields << e;
        if (col == 5)
            radio_fields << e;
        return e;
    };
    // Spans columns 0 to 3 only, so the rule stays under the meter's values and does not reach the
    // radio-link columns.
    auto line = [&](const char *name, int row) {
        auto *f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        grid->addWidget(f, row, 0, 1, 4);
    };

    auto *header = new QLabel(tr("Общая информация об устройстве:"), this);
    header->setObjectName(QStringLiteral("lbl_common_info_device"));
    header->setFont(sized(font(), true));
    grid->addWidget(header, 0, 0, 1, 2);

    label("label_3", tr("Версия СПОДЭС"), 1, 0);
    edit("lineEdit_3", 1, 2, tr("0.0.96.1.6.255"));
    leSPODES_Version = value("leSPODES_Version", 1);
    label("label_37", tr("Идентификатор устройства Lumo:"), 1, 4);
    leHwType = value("leHwType", 1, 5);
    leHwType->setMinimumWidth(180);

    label("label_2", tr("Серийный номер счетчика"), 2, 0, true);
    edit("lineEdit_13", 2, 2, tr("0.0.96.1.0.255"));
    le_meter_serial_number = value("le_meter_serial_number", 2);
    label("label_38", tr("Частотный диапазон:"), 2, 4);
    leFreqRange = value("leFreqRange", 2, 5);

    label("label", tr("Код типа конструктива счетчика"), 3, 0, true);
    edit("lineEdit_14", 3, 2, tr("0.0.96.1.1.255"));
    le_meter_type = value("le_meter_type", 3);
    label("label_15", tr("Статистика отправленных пакетов:"), 3, 4);

    label("label_16", tr("Идентификационное наименование ПО"), 4, 0);
    // This row has no OBIS code, as the name is not read from the meter:
    // set_version_metrologic_soft looks it up from the identifier in row 7.
    leSoftwareName = value("leSoftwareName", 4);
    label("label_22", tr("     - всего:"), 4, 4);
    le_total_send_packets = value("le_total_send_packets", 4, 5);

    // Kept in a member because change_names gives this row another caption.
    lbl96_1_3 = label("lbl96_1_3", tr("Номер версии ПО (идентификационный номер)"), 5, 0, true);
    edit("lineEdit_16", 5, 2, tr("0.0.96.1.3.255"));
    le_communication_soft_version = value("le_communication_soft_version", 5);
    label("label_28", tr("     - доставлено:"), 5, 4);
    le_delivered = value("le_delivered", 5, 5);

    // The label, code and value of row 6 are all kept, since change_names shows or hides them
    // together.
    lbl96_1_8_spodes4 = label("lbl96_1_8_spodes4", tr("Версия метрологически не значимой части ВПО"), 6, 0);
    lineEdit_2 = edit("lineEdit_2", 6, 2, tr("0.0.96.1.8.255"));
    le_ver_comm_soft_spodes4 = value("le_ver_comm_soft_spodes4", 6);
    label("label_29", tr("     - не доставлено:"), 6, 4);
    le_not_delivered = value("le_not_delivered", 6, 5);

    label("label_4", tr("Идентификатор метрологически значимой части ВПО"), 7, 0, true);
    edit("lineEdit", 7, 2, tr("0.0.96.1.2.255"));
    le_metrological_soft_version = value("le_metrological_soft_version", 7);
    label("label_31", tr("Статистика полученных пакетов"), 7, 4);

    // All three widgets of this row are kept for update_spodes4_fields, which hides the whole row
    // for lower software versions.
    lblChecksum_non_metr_vpo
        = label("lblChecksum_non_metr_vpo", tr("Контрольная сумма не метрологического ПО"), 8, 0);
    leObisChecksumNONMetrVPO = edit("leObisChecksumNONMetrVPO", 8, 2, tr("0.0.96.1.128.255"));
    // Undoes the read-only state set by edit, so this code can be typed over.
    leObisChecksumNONMetrVPO->setReadOnly(false);
    leChecksumNonMetrologicalVPO = value("leChecksumNonMetrologicalVPO", 8);
    label("label_32", tr("     - всего:"), 8, 4);
    le_total_recieved_packets = value("le_total_recieved_packets", 8, 5);

    label("label_5", tr("Коэффициент трансформации по току"), 9, 0, true);
    edit("lineEdit_17", 9, 2, tr("1.0.0.4.2.255"));
    le_koeff_transform_current = value("le_koeff_transform_current", 9);
    label("label_33", tr("Уровни радиосигнала:"), 9, 4);

    label("label_6", tr("Коэффициент трансформации по напряжению"), 10, 0, true);
    edit("lineEdit_18", 10, 2, tr("1.0.0.4.3.255"));
    le_koeff_transform_voltage = value("le_koeff_transform_voltage", 10);
    label("label_34", tr("     - средний SNR передачи:"), 10, 4);
    le_avr_snr_transmit = value("le_avr_snr_transmit", 10, 5);

    label("label_7", tr("Дата выпуска счетчика"), 11, 0, true);
    edit("lineEdit_19", 11, 2, tr("0.0.96.1.4.255"));
    le_date_of_manufacture = value("le_date_of_manufacture", 11);
    label("label_35", tr("     - средний SNR приема"), 11, 4);
    le_avr_snr_recieve = value("le_avr_snr_recieve", 11, 5);

    // Empty labels keep rows 12, 13 and 15 from collapsing and so leave space around the
    // separator.
    label("label_17", QString(), 12, 1);
    label("label_14", QString(), 13, 1);
    line("line", 14);
    label("label_18", QString(), 15, 1);

    // One clock object supplies the three rows below, so its code stands once, beside the heading.
    label("label_8", tr("Системное время:"), 16, 0, true);
    edit("lineEdit_20", 16, 2, tr("0.0.1.0.0.255"));
    label("label_9", tr("     - дата"), 17, 0, true);
    le_date = value("le_date", 17);
    label("label_12", tr("     - время"), 18, 0, true);
    le_time = value("le_time", 18);
    label("label_13", tr("     - gmt+, мин"), 19, 0, true);
    le_deviation_minutes = value("le_deviation_minutes", 19);
    label("label_11", tr("Активная мощность, Вт:"), 20, 0, true);
    edit("lineEdit_9", 20, 2, tr("1.0.1.7.0.255"));
    le_active_power = value("le_active_power", 20);

    label("label_27", tr("Активная энергия общая, кВт.ч"), 22, 0, true);
    edit("lineEdit_37", 22, 2, tr("1.0.1.8.0.255"));
    le_active_total_energy = value("le_active_total_energy", 22);
    label("label_23", tr("Активная энергия Т1, кВт.ч"), 23, 0, true);
    edit("lineEdit_29", 23, 2, tr("1.0.1.8.1.255"));
    le_active_energy_t1 = value("le_active_energy_t1", 23);
    label("label_24", tr("Активная энергия Т2, кВт.ч"), 24, 0, true);
    edit("lineEdit_30", 24, 2, tr("1.0.1.8.2.255"));
    le_active_energy_t2 = value("le_active_energy_t2", 24);
    label("label_25", tr("Активная энергия Т3, кВт.ч"), 25, 0, true);
    edit("lineEdit_31", 25, 2, tr("1.0.1.8.3.255"));
    le_active_energy_t3 = value("le_active_energy_t3", 25);
    label("label_26", tr("Активная энергия Т4, кВт.ч"), 26, 0, true);
    edit("lineEdit_32", 26, 2, tr("1.0.1.8.4.255"));
    le_active_energy_t4 = value("le_active_energy_t4", 26);

    label("label_19", tr("Ток, А"), 28, 0, true);
    edit("lineEdit_21", 28, 2, tr("1.0.11.7.0.255"));
    le_current_A = value("le_current_A", 28);
    label("label_20", tr("Реактивная энергия (импорт), кВАр.ч"), 29, 0, true);
    edit("lineEdit_23", 29, 2, tr("1.0.3.8.0.255"))->setFont(big);
    le_reactive_energy_import = value("le_reactive_energy_import", 29);
    le_reactive_energy_import->setFont(big);
    label("label_21", tr("Реактивная энергия (экспорт), кВАр.ч"), 30, 0, true);
    edit("lineEdit_25", 30, 2, tr("1.0.4.8.0.255"))->setFont(big);
    le_reactive_energy_export = value("le_reactive_energy_export", 30);
    le_reactive_energy_export->setFont(big);
    label("label_10", tr("Интервал профиля нагрузки, мин"), 31, 0, true);
    edit("leObisIntervalPowerProfile", 31, 2, tr("1.0.0.8.4.255"));
    leIntervalPowerProfile = value("leIntervalPowerProfile", 31);

    label("label_30", QString(), 32, 0);
    label("label_36", QString(), 33, 0);
    line("line_2", 34);
    // Made without the helpers because it spans all six columns. It wraps, so a long list of codes
    // grows downwards instead of widening the window, and it stays hidden until
    // set_missing_objects has something to say.
    lbl_missing_objects = new QLabel(this);
    lbl_missing_objects->setObjectName(QStringLiteral("lbl_missing_objects"));
    grid->addWidget(lbl_missing_objects, 35, 0, 1, 6);
    lbl_missing_objects->setWordWrap(true);
    lbl_missing_objects->hide();
}

// Touches only the value fields in column 5; their captions keep their look.
void widget_info::set_radio_fields_enabled(bool enabled)
{
    for (QLineEdit *e : qAsConst(radio_fields))
        e->setEnabled(enabled);
}

// Depends on communication_version, so it has to run again whenever that changes. The row is
// hidden at 7.6 itself and shown only above it.
void widget_info::update_spodes4_fields()
{
    const bool shown = communication_version.is_above(7, 6);
    lblChecksum_non_metr_vpo->setVisible(shown);
    leObisChecksumNONMetrVPO->setVisible(shown);
    leChecksumNonMetrologicalVPO->setVisible(shown);
}

void widget_info::slot_disconnect()
{
    clear_widget_info();
    set_radio_fields_enabled(false);
}

void widget_info::clear_widget_info()
{
    // Covers the software name and the radio-link values too, since they were made by the same
    // helper. The message label is not in the list and is reset separately.
    for (QLineEdit *e : qAsConst(value_fields))
        e->clear();
    lbl_missing_objects->clear();
    lbl_missing_objects->hide();
}

// The meter never sent these values: their fields stay empty and the page says so.
void widget_info::set_missing_objects(QStringList logical_names)
{
    // The version field may still hold text, and the object is now known to be absent, so it is
    // emptied to agree with the message.
    if (logical_names.contains(QLatin1String(spodes_version_logical_name)))
        leSPODES_Version->clear();
    // Two absent objects give one line with their codes separated by a comma. An empty list
    // empties and hides the label, so a later complete answer removes an earlier message.
    lbl_missing_objects->setText(logical_names.isEmpty()
                                     ? QString()
                                     : tr("Счётчик не имеет объектов идентификации: ")
                                           + logical_names.join(QStringLiteral(", ")));
    lbl_missing_objects->setVisible(!logical_names.isEmpty());
}

// Must come before set_version_metrologic_soft, which reads the first character of this field to
// choose between two software names.
void widget_info::set_type_phase_meter_raw(QByteArray raw_type)
{
    le_meter_type->setText(upper_text_of_bytes(raw_type));
}

void widget_info::set_serial_number_from_meter(QByteArray sn)
{
    le_meter_serial_number->setText(upper_text_of_bytes(sn));
}

void widget_info::set_version_metrologic_soft(QByteArray metr_soft_ver)
{
    le_metrological_soft_version->setText(upper_text_of_bytes(metr_soft_ver));

    // The key as received: case, length and NUL bytes all count.
    QList<QString> names;
    for (const auto &entry : software_names_by_metrological_id())
        if (entry.first == metr_soft_ver)
            names << entry.second;
    // A single match needs no meter type: A455 gives its name at once.
    if (names.size() == 1) {
        leSoftwareName->setText(names.front());
    } else if (names.size() > 1) {
        // Equal identifiers tell single- from three-phase software by the meter type's first
        // character; the last name that holds it stays.
        const QString type = le_meter_type->text();
        // For 53E9, a type that starts with 1 picks the name with 1M and one that starts with 3
        // picks 3M. An empty type gives the NUL character, which none of the names contains, so no
        // name is chosen.
        const QChar first = type.isEmpty() ? QChar(0) : type.at(0);
        for (const QString &name : qAsConst(names))
            if (name.contains(first))
                leSoftwareName->setText(name);
    }
}

// The version is stored before update_spodes4_fields, which reads it from the member. One call
// therefore settles both the radio-link fields and the checksum row.
void widget_info::set_version_communication_soft(Version_Communication_Soft ver)
{
    communication_version = ver;
    // The meter keeps radio-link state from 6.3 on.
    set_radio_fields_enabled(ver.is_above(6, 2));
    update_spodes4_fields();
}

// Up to major 3 the text goes to row 5, from major 4 to row 6. The choice uses spodes_version, so
// set_spodes_version must have run for this meter first.
void widget_info::set_version_communication_soft_raw(QByteArray ver)
{
    (spodes_version.major <= 3 ? le_communication_soft_version : le_ver_comm_soft_spodes4)
        ->setText(upper_text_of_bytes(ver));
}

// Shown exactly as given, like the date of manufacture and the power, current and energy texts
// below: scaling and rounding must be done before the call.
void widget_info::set_coeff_transform_current(QString c)
{
    le_koeff_transform_current->setText(c);
}
void widget_info::set_coeff_transform_voltage(QString c)
{
    le_koeff_transform_voltage->setText(c);
}
void widget_info::set_date_of_manufacture(QString c)
{
    le_date_of_manufacture->setText(c);
}

// An invalid date and time formats to empty text, so both fields are then blank. The offset from
// GMT is not taken from dt; it arrives through set_meter_date_time_deviation.
void widget_info::set_meter_date_time(QDateTime dt)
{
    le_date->setText(dt.toString(QStringLiteral("dd.MM.yyyy")));
    le_time->setText(dt.toString(QStringLiteral("HH:mm:ss")));
}

void widget_info::set_meter_date_time_deviation(QString d)
{
    le_deviation_minutes->setText(d);
}
// The caption promises watts, while the energy rows promise kilowatt-hours, so the text must
// already be in that unit.
void widget_info::set_active_power(QString ap)
{
    le_active_power->setText(ap);
}
void widget_info::set_amperage(QString a)
{
    le_current_A->setText(a);
}
void widget_info::set_active_total_energy(QString te)
{
    le_active_total_energy->setText(te);
}
void widget_info::set_active_energy_T1(QString t)
{
    le_active_energy_t1->setText(t);
}
void widget_info::set_active_energy_T2(QString t)
{
    le_active_energy_t2->setText(t);
}
void widget_info::set_active_energy_T3(QString t)
{
    le_active_energy_t3->setText(t);
}
void widget_info::set_active_energy_T4(QString t)
{
    le_active_energy_t4->setText(t);
}
void widget_info::set_reactive_energy_import(QString rei)
{
    le_reactive_energy_import->setText(rei);
}
void widget_info::set_reactive_energy_export(QString ree)
{
    le_reactive_energy_export->setText(ree);
}

// The number is in minutes, as the caption says, and is shown without a unit.
void widget_info::set_interval_power_profile(uint16_t interval_minutes)
{
    leIntervalPowerProfile->setText(QString::number(uint(interval_minutes)));
}

// Fills the radio-link values in column 5 from one state object. It does not enable them: that
// depends on the version given to set_version_communication_soft, and text set in a disabled field
// still shows greyed.
void widget_info::set_lumo_parameters(const lumo_state_t &lumo)
{
    le_total_send_packets->setText(QString::number(lumo.total_send_packets()));
    le_delivered->setText(QString::number(lumo.delivered()));
    le_not_delivered->setText(QString::number(lumo.not_delivered()));
    le_total_recieved_packets->setText(QString::number(lumo.total_recieved_packets()));
    le_avr_snr_transmit->setText(QString::number(lumo.avr_snr_transmit()));
    le_avr_snr_recieve->setText(QString::number(lumo.avr_snr_recieve()));
}

// Writes to the row 5 field that also takes the software version up to major 3. change_names(true)
// gives that row the manufacturer caption that fits this text.
void widget_info::set_manuvacturer_info(QByteArray manufacturer_info)
{
    le_communication_soft_version->setText(text_of_bytes(manufacturer_info));
}

void widget_info::set_spodes_version(Version_Communication_Soft spodes_ver)
{
    // -1 is the link's word for a meter without the object: the row shows nothing it did not send.
    const bool sent = spodes_ver.major != -1;
    spodes_version = spodes_ver;
    // A major with bit 15 set comes from meters of the second edition.
    if (spodes_version.major < 0)
        spodes_version.major = 2;
    // Returns only after the version is stored, so the later setters have an edition to go by even
    // when the field shows nothing.
    if (!sent) {
        leSPODES_Version->clear();
        return;
    }
    // Major 3 and minor 1 show as "03.01"; a negative major other than -1 shows as 02 with the
    // minor that was sent.
    leSPODES_Version->setText(two_digits(spodes_version.major) + QLatin1Char('.')
                              + two_digits(spodes_version.minor));
}

// Row 5 holds the manufacturer's name under the new names and the software version under the old
// ones. Row 6 has a use only under the new names, so its label, code and value appear and
// disappear together.
void widget_info::change_names(bool is_new_names)
{
    lbl96_1_3->setText(is_new_names ? tr("Наименование производителя")
                                    : tr("Номер версии ПО (идентификационный номер)"));
    lbl96_1_8_spodes4->setVisible(is_new_names);
    lineEdit_2->setVisible(is_new_names);
    le_ver_comm_soft_spodes4->setVisible(is_new_names);
}

// The text is set even while update_spodes4_fields keeps the row hidden, so the order of the two
// calls does not matter.
void widget_info::set_checksum_non_metrological_vpo(QByteArray checksum)
{
    leChecksumNonMetrologicalVPO->setText(text_of_bytes(checksum));
}

void widget_info::set_freq_range_hw_type(FrequencyRangeCountry freq_range, QString hw_type)
{
    leHwType->setText(hw_type);
    // Looks the name up by the enum's number; constFind neither adds an entry nor detaches the
    // shared table.
    const auto it = frequency_range_names.constFind(int(freq_range));
    if (it != frequency_range_names.constEnd())
        leFreqRange->setText(*it);
}
