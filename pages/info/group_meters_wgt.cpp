/*
 * Shows a group reading as a table and exports it to a spreadsheet. set_list_meters() lays out the
 * grid, then set_meter_number_for_exchange() names the meter whose answers follow, and the setters
 * pass each value with its fixed OBIS code to set_current_value(), which fills that meter's
 * column. The end of the reading resets the number to 0. Values whose meter or code is not in the
 * grid are dropped by the model, so the order of these calls decides where a value lands.
 */
#include "pages/info/group_meters_wgt.h"

#include "common/prompt.h"
#include "common/workbook.h"
#include "pages/info/log.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QMap>
#include <QTableView>
#include <QToolBar>

#include <memory>

namespace {
const char *const obis_serial = "0.0.96.1.0.255";

// The source texts; group_parameters() translates them each time, so that they follow the
// translation in use.
const QMap<QString, const char *> &group_parameter_titles()
{
    // Built once. QT_TRANSLATE_NOOP only marks the texts for translation, and its context has to
    // be GroupMetersWgt because they are later looked up with GroupMetersWgt::tr().
    static const QMap<QString, const char *> titles = {
        {QStringLiteral("0.0.96.1.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Серийный номер счетчика")},
        {QStringLiteral("0.0.96.1.1.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Тип счетчика")},
        {QStringLiteral("0.0.96.1.2.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Версия метрологического ПО")},
        {QStringLiteral("0.0.96.1.3.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Версия коммуникационного ПО")},
        {QStringLiteral("1.0.0.4.2.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Коэффициент трансформации по току")},
        {QStringLiteral("1.0.0.4.3.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Коэффициент трансформации по напряжению")},
        {QStringLiteral("0.0.96.1.4.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Дата выпуска счетчика")},
        {QStringLiteral("0.0.1.0.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Системное время")},
        {QStringLiteral("1.0.1.7.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Активная мощностьб Вт")},
        {QStringLiteral("1.0.1.8.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Активная энергия общая, кВт.ч")},
        {QStringLiteral("1.0.1.8.1.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Активная энергия Т1, кВт.ч")},
        {QStringLiteral("1.0.1.8.2.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Активная энергия Т2, кВт.ч")},
        {QStringLiteral("1.0.1.8.3.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Активная энергия Т3, кВт.ч")},
        {QStringLiteral("1.0.1.8.4.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Активная энергия Т4, кВт.ч")},
        {QStringLiteral("1.0.11.7.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Ток, А")},
        {QStringLiteral("1.0.3.8.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Реактивная энергия (импорт), Вар.ч")},
        {QStringLiteral("1.0.4.8.0.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Реактивная энергия (экспорт), Вар.ч")},
        {QStringLiteral("1.0.0.8.4.255"), QT_TRANSLATE_NOOP("GroupMetersWgt", "Интервал профиля нагрузки, мин")},
    };
    return titles;
}

// Sets the order of the rows, since a QMap sorts by key and would put 0.0.1.0.0.255 before
// 0.0.96.1.0.255. A new parameter needs an entry both here and in the titles.
const char *const parameter_order[] = {
    "0.0.96.1.0.255", "0.0.96.1.1.255", "0.0.96.1.2.255", "0.0.96.1.3.255", "1.0.0.4.2.255",  "1.0.0.4.3.255",
    "0.0.96.1.4.255", "0.0.1.0.0.255",  "1.0.1.7.0.255",  "1.0.1.8.0.255",  "1.0.1.8.1.255",  "1.0.1.8.2.255",
    "1.0.1.8.3.255",  "1.0.1.8.4.255",  "1.0.11.7.0.255", "1.0.3.8.0.255",  "1.0.4.8.0.255",  "1.0.0.8.4.255",
};

// A value outside the three cases falls through to "Unknown".
QString phase_word(Meter_type type)
{
    switch (type) {
    case METER_TYPE_1PH:
        return GroupMetersWgt::tr("Однофазный");
    case METER_TYPE_3PH:
        return GroupMetersWgt::tr("Трехфазный");
    case METER_TYPE_UNKNOWN:
        return GroupMetersWgt::tr("Не определен");
    }
    return QStringLiteral("Unknown");
}

// Gives the first part of the type text that set_meter_phase_build_Types() puts together.
QString phase_digit(Meter_type type)
{
    switch (type) {
    case METER_TYPE_1PH:
        return GroupMetersWgt::tr("1");
    case METER_TYPE_3PH:
        return GroupMetersWgt::tr("3");
    case METER_TYPE_UNKNOWN:
        return GroupMetersWgt::tr("0");
    }
    return QStringLiteral("Unknown");
}
} // namespace

QList<GroupParameter> group_parameters()
{
    QList<GroupParameter> list;
    for (const char *obis : parameter_order) {
        // Each call returns the same static map, so the iterator may be compared with end() of
        // another call. A code without a title is left out of the list.
        const auto it = group_parameter_titles().find(QLatin1String(obis));
        if (it != group_parameter_titles().end())
            list.append({it.key(), GroupMetersWgt::tr(it.value())});
    }
    return list;
}

GroupMetersWgt::GroupMetersWgt(QWidget *parent) : QMainWindow(parent)
{
    action_save = new QAction(QIcon(QStringLiteral(":icons/excel_office32.png")), tr("Сохранить в Excel"), this);
    action_save->setObjectName(QStringLiteral("action_save"));
    connect(action_save, &QAction::triggered, this, &GroupMetersWgt::save_to_excel);

    tool_bar = new QToolBar(this);
    QFont f = tool_bar->font();
    f.setPointSize(10);
    tool_bar->setFont(f);
    tool_bar->setFloatable(false);
    tool_bar->setMovable(false);
    tool_bar->addAction(action_save);
    addToolBar(Qt::TopToolBarArea, tool_bar);

    table_view = new QTableView(this);
    // Created without a parent, so this widget owns it and deletes it in the destructor.
    table_model = new GroupMetersTableModel;
    table_model->set_parameters(group_parameters());
    table_view->setModel(table_model);
    table_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setCentralWidget(table_view);
}

GroupMetersWgt::~GroupMetersWgt()
{
    // The view is a child widget and outlives this destructor's body, so it is detached before its
    // model is deleted.
    table_view->setModel(nullptr);
    delete table_model;
}

void GroupMetersWgt::set_list_meters(std::vector<uint32_t> meters)
{
    // Rebuilds the whole grid, so the values of an earlier reading are gone.
    table_model->set_meters(meters);
}

void GroupMetersWgt::set_meter_number_for_exchange(uint32_t number)
{
    meter_number_for_exchange = number;
    table_model->set_current_meter(number);
    // set_current_meter() emits no signal, so the header is repainted here to move the bold font
    // to the new column.
    table_view->horizontalHeader()->viewport()->update();
}

void GroupMetersWgt::set_no_connection_meters(std::vector<uint32_t> meters)
{
    // The note takes the serial number cell; other cells of that meter stay as they are. A meter
    // outside the list is skipped by the model.
    for (uint32_t meter : meters)
        table_model->set_value(meter, QLatin1String(obis_serial), tr("Нет связи"));
    // This call also ends the reading, so later values need a new meter number first.
    handle_end_of_read_meters();
}

void GroupMetersWgt::handle_end_of_read_meters()
{
    // Meter number 0 takes the bold font off the header, provided the list has no meter 0.
    table_model->set_current_meter(0);
    // The reading is over: values of later reads belong to no column of this grid.
    meter_number_for_exchange = 0;
    table_view->horizontalHeader()->viewport()->update();
}

void GroupMetersWgt::set_current_value(const char *obis, const QVariant &value)
{
    table_model->set_value(meter_number_for_exchange, QLatin1String(obis), value);
    // Sets the mode again so that the columns are measured with the new value.
    table_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Writes the same cell as set_meter_phase_build_Types(), so the later of the two calls stays on
// screen.
void GroupMetersWgt::set_type_phase_meter(Meter_type type)
{
    set_current_value("0.0.96.1.1.255", phase_word(type));
}

void GroupMetersWgt::set_meter_phase_build_Types(Meter_Phase_Build_Types types)
{
    // For a three-phase meter with build 2 the text is "3.2".
    set_current_value("0.0.96.1.1.255",
                      phase_digit(types.phase) + QStringLiteral(".") + QString::number(uint16_t(types.build)));
}

void GroupMetersWgt::set_serial_number_from_meter(QByteArray sn)
{
    bool ok = false;
    // Reads the bytes as decimal text; empty or non-numeric bytes clear ok and count as 0.
    uint32_t number = sn.toUInt(&ok);
    if (!ok)
        number = 0;
    // If 12345 is being read, "12345" is shown as the plain number, "12346" as "Другой номер:
    // 12346" and unreadable bytes as "Другой номер: 0". The cell thus shows when an answer doesn't
    // match the meter asked.
    if (number == meter_number_for_exchange)
        set_current_value(obis_serial, number);
    else
        set_current_value(obis_serial, tr("Другой номер: ") + QString::number(number));
}

void GroupMetersWgt::set_version_metrologic_soft(QByteArray ver)
{
    // The bytes are stored unchanged; the export turns them into text with toString().
    set_current_value("0.0.96.1.2.255", ver);
}

void GroupMetersWgt::set_version_communication_soft_raw(QByteArray ver)
{
    set_current_value("0.0.96.1.3.255", ver);
}

void GroupMetersWgt::set_coeff_transform_current(QString c)
{
    set_current_value("1.0.0.4.2.255", c);
}

void GroupMetersWgt::set_coeff_transform_voltage(QString c)
{
    set_current_value("1.0.0.4.3.255", c);
}

void GroupMetersWgt::set_date_of_manufacture(QString d)
{
    set_current_value("0.0.96.1.4.255", d);
}

void GroupMetersWgt::set_meter_date_time(QDateTime dt)
{
    // An invalid date gives an empty text.
    set_current_value("0.0.1.0.0.255", dt.toString(QStringLiteral("dd.MM.yyyy HH.mm.ss")));
}

void GroupMetersWgt::set_active_power(QString ap)
{
    // The text is stored as given. The row title carries the unit, so the caller passes the value
    // without one.
    set_current_value("1.0.1.7.0.255", ap);
}

void GroupMetersWgt::set_active_total_energy(QString e)
{
    set_current_value("1.0.1.8.0.255", e);
}

void GroupMetersWgt::set_active_energy_T1(QString e)
{
    // The active energy rows differ only in the fifth number of the code: 0 is the total and 1 to
    // 4 are the tariffs.
    set_current_value("1.0.1.8.1.255", e);
}

void GroupMetersWgt::set_active_energy_T2(QString e)
{
    set_current_value("1.0.1.8.2.255", e);
}

void GroupMetersWgt::set_active_energy_T3(QString e)
{
    set_current_value("1.0.1.8.3.255", e);
}

void GroupMetersWgt::set_active_energy_T4(QString e)
{
    set_current_value("1.0.1.8.4.255", e);
}

void GroupMetersWgt::set_amperage(QString a)
{
    set_current_value("1.0.11.7.0.255", a);
}

void GroupMetersWgt::set_reactive_energy_import(QString e)
{
    set_current_value("1.0.3.8.0.255", e);
}

void GroupMetersWgt::set_reactive_energy_export(QString e)
{
    set_current_value("1.0.4.8.0.255", e);
}

void GroupMetersWgt::set_interval_power_profile(uint16_t minutes)
{
    set_current_value("1.0.0.8.4.255", int(minutes));
}

// Takes the meter explicitly, so it does not depend on the number set for the exchange and still
// finds its column after the reading has ended.
void GroupMetersWgt::set_param_value(uint32_t meter, QString obis, QVariant value)
{
    table_model->set_value(meter, obis, value);
    table_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void GroupMetersWgt::save_to_excel()
{
    const quint16 columns = quint16(table_model->columnCount());
    Workbook book;
    for (quint16 c = 0; c < columns; ++c) {
        // Sheet cells are counted from 1 here, and row 1 holds the titles. The value at model row
        // 0, column 2 therefore goes to sheet row 2, column 3.
        book.write(1, c + 1, table_model->column_title(c), Workbook::Align::Center);
        // The first column is wider because it holds the parameter titles.
        book.set_column_width(c + 1, c == 0 ? 50 : 20);
    }
    const QList<QHash<int, QVariant>> rows = table_model->get_rows();
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QVariant cell = rows.at(r).value(c);
            // Cells that got no value are not written, so they stay blank in the sheet.
            if (cell.isValid() && !cell.isNull())
                book.write(r + 2, c + 1, cell.toString());
        }
    }
    book.rename_sheet(QStringLiteral("Sheet1"), tr("Данные счетчиков"));
    const QString file = prompt().save_file_name(this, tr("Сохранить в файл"), QString(), QStringLiteral("*.xlsx"));
    // Without a file name nothing is saved and no message appears.
    if (file.isEmpty())
        return;
    // A failed save is both logged and shown to the user; the table itself is unchanged, so the
    // export can be repeated.
    if (!book.save(file)) {
        qCWarning(lc_pages_info) << "Group reading not saved to" << file;
        prompt().critical(this, tr("Сохранить в файл"), tr("Не удалось сохранить файл ") + file);
    }
}
