// The group reading: its table model, the page's cells, a real group read through the radio
// dongle with one silent meter, and the workbook export read back.

#include "common/scripted_prompt.h"
#include "connection/radio_fastdl_connector.h"
#include "pages/info/group_meters_wgt.h"
#include "tests/connection/program_rig.h"
#include "tests/support/peers/serial_peers.h"
#include "tests/support/pty_pair.h"
#include "tests/support/xlsx_reader.h"

#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Finds the row by OBIS code, so the checks do not depend on the order of the parameters. Column 0
// holds the parameter name and column 1 the code; meters start at column 2.
QVariant cell(GroupMetersTableModel &m, const char *obis, int column)
{
    return m.data(m.index(m.row_of_obis(QLatin1String(obis)), column));
}

// Bold in the header marks the meter being read. A section without a font gives a default QFont,
// which is not bold, so the helper answers false there as well.
bool bold(GroupMetersTableModel &m, int section)
{
    return m.headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

// The page fed by the controller and the reader as the main window wires it.
void wire_group_page(GroupMetersWgt &page, Program &p)
{
    QObject::connect(&p.controller, &ConnectionController::sgn_meter_numbers_loaded, &page,
                     &GroupMetersWgt::set_list_meters);
    // The reader's signals connected below do not say which meter they belong to. The page files
    // their values under the number announced here, so without this connection it would have no
    // column for them.
    QObject::connect(&p.controller, &ConnectionController::sgn_current_exchange_meter_number_changed, &page,
                     &GroupMetersWgt::set_meter_number_for_exchange);
    QObject::connect(&p.controller, &ConnectionController::sgn_no_connection_with_meters, &page,
                     &GroupMetersWgt::set_no_connection_meters);
    QObject::connect(&p.controller, &ConnectionController::sgn_end_of_read_meters, &page,
                     &GroupMetersWgt::handle_end_of_read_meters);
    DataInfoController *r = &p.reader;
    QObject::connect(r, &DataInfoController::signal_type_phase_meter_determined, &page,
                     &GroupMetersWgt::set_type_phase_meter);
    QObject::connect(r, &DataInfoController::signal_meter_phase_build_Types_determined, &page,
                     &GroupMetersWgt::set_meter_phase_build_Types);
    QObject::connect(r, &DataInfoController::signal_serial_number_recieved, &page,
                     &GroupMetersWgt::set_serial_number_from_meter);
    QObject::connect(r, &DataInfoController::signal_version_metrologic_soft_recieved, &page,
                     &GroupMetersWgt::set_version_metrologic_soft);
    QObject::connect(r, &DataInfoController::signal_version_communication_soft_determined_raw, &page,
                     &GroupMetersWgt::set_version_communication_soft_raw);
    QObject::connect(r, &DataInfoController::signal_coeff_transform_current_recieved, &page,
                     &GroupMetersWgt::set_coeff_transform_current);
    QObject::connect(r, &DataInfoController::signal_coeff_transform_voltage_recieved, &page,
                     &GroupMetersWgt::set_coeff_transform_voltage);
    QObject::connect(r, &DataInfoController::signal_date_of_manufacture_recieved, &page,
                     &GroupMetersWgt::set_date_of_manufacture);
    QObject::connect(r, &DataInfoController::signal_date_time_from_meter_determined, &page,
                     &GroupMetersWgt::set_meter_date_time);
    QObject::connect(r, &DataInfoController::signal_active_power_recieved, &page, &GroupMetersWgt::set_active_power);
    QObject::connect(r, &DataInfoController::signal_active_total_energy_recieved, &page,
                     &GroupMetersWgt::set_active_total_energy);
    QObject::connect(r, &DataInfoController::signal_amperage_recieved, &page, &GroupMetersWgt::set_amperage);
    QObject::connect(r, &DataInfoController::signal_interval_power_profile_determined, &page,
                     &GroupMetersWgt::set_interval_power_profile);
}
} // namespace

class TestGroupMeters : public QObject
{
    Q_OBJECT
private slots:
    void model_columns_and_cells();
    void model_header_and_flags();
    void page_cell_texts();
    void group_read_through_the_dongle_then_export();
    void export_of_an_empty_grid_and_its_failures();
};

void TestGroupMeters::model_columns_and_cells()
{
    GroupMetersTableModel m;
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Параметр"));
    m.set_parameters(group_parameters());
    QCOMPARE(m.rowCount(), 18);

    // Two fixed columns come first, so meter i of the list, counted from 0, has column 2 + i: 1002
    // is i = 1 and gets column 3. A number that is not listed gives -1.
    m.set_meters({1001, 1002});
    QCOMPARE(m.column_title(3), QStringLiteral("1002"));
    QCOMPARE(m.column_of_meter(1002), 3);
    QCOMPARE(m.column_of_meter(7), -1);
    m.set_value(1002, QStringLiteral("1.0.1.8.0.255"), QStringLiteral("12.5"));
    QCOMPARE(cell(m, "1.0.1.8.0.255", 3).toString(), QStringLiteral("12.5"));
    // A code that matches no row, here ending in 25 instead of 255, and a meter that has no column
    // are both ignored; the count below proves that neither left a value behind.
    m.set_value(1002, QStringLiteral("1.0.1.8.0.25"), QStringLiteral("x"));
    m.set_value(7, QStringLiteral("1.0.1.8.0.255"), QStringLiteral("x"));
    int filled = 0;
    // A row is a hash from column to value with name and code filled in, hence the minus 2.
    // Seventeen rows contribute 0 and the one holding 12.5 contributes 1.
    for (const auto &row : m.get_rows())
        filled += row.size() - 2;
    QCOMPARE(filled, 1);

    // A number listed twice: two columns, every value in the first.
    m.set_meters({5, 5});
    QCOMPARE(m.columnCount(), 4);
    QVERIFY(!cell(m, "1.0.1.8.0.255", 3).isValid()); // the first list's values are gone
    m.set_value(5, QStringLiteral("0.0.96.1.1.255"), QStringLiteral("a"));
    QCOMPARE(cell(m, "0.0.96.1.1.255", 2).toString(), QStringLiteral("a"));
    QVERIFY(!cell(m, "0.0.96.1.1.255", 3).isValid());
    m.set_current_meter(5);
    QVERIFY(bold(m, 2));
    QVERIFY(!bold(m, 3));
}

void TestGroupMeters::model_header_and_flags()
{
    GroupMetersTableModel m;
    m.set_parameters(group_parameters());
    m.set_meters({1001});
    QCOMPARE(m.headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(m.headerData(17, Qt::Vertical).toInt(), 18);
    m.set_current_meter(1001);
    QVERIFY(bold(m, 2));
    QVERIFY(!m.headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    // 0 stands for no meter and clears the mark; a number outside the list, such as 99, leaves the
    // column unmarked too.
    m.set_current_meter(0);
    QVERIFY(!bold(m, 2));
    m.set_current_meter(99);
    QVERIFY(!bold(m, 2));
    const QModelIndex empty = m.index(3, 2);
    QVERIFY(!m.data(empty).isValid());
    QCOMPARE(m.data(empty, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Without item flags a user can neither select nor edit the cell. Values come in from code
    // through setData, which accepts EditRole and refuses DisplayRole.
    QCOMPARE(m.flags(empty), Qt::NoItemFlags);
    QVERIFY(!m.setData(empty, 1, Qt::DisplayRole));
    QVERIFY(m.setData(empty, 1, Qt::EditRole));
    QCOMPARE(m.data(empty).toInt(), 1);
}

void TestGroupMeters::page_cell_texts()
{
    GroupMetersWgt page;
    GroupMetersTableModel &m = page.model();
    page.set_list_meters({42});
    // Most setters below take no meter number, so this call has to come first; it directs them to
    // the column of 42.
    page.set_meter_number_for_exchange(42);
    QVERIFY(bold(m, 2));
    page.set_type_phase_meter(Meter_type(50));
    QCOMPARE(cell(m, "0.0.96.1.1.255", 2).toString(), QStringLiteral("Unknown"));
    // The type alone fills the cell first, and this later call replaces it with type and build
    // joined by a dot. 50 is not a known type and gives Unknown.7, while METER_TYPE_3PH with build
    // 2 gives 3.2.
    page.set_meter_phase_build_Types({Meter_type(50), 7});
    QCOMPARE(cell(m, "0.0.96.1.1.255", 2).toString(), QStringLiteral("Unknown.7"));
    page.set_meter_phase_build_Types({METER_TYPE_3PH, 2});
    QCOMPARE(cell(m, "0.0.96.1.1.255", 2).toString(), QStringLiteral("3.2"));
    // The serial number is compared with the number the meter was called by. A match is stored as
    // an unsigned integer, not as text. F42 is not a decimal number, so it converts to 0, and the
    // cell reports a different number, 0.
    page.set_serial_number_from_meter("42");
    QCOMPARE(cell(m, "0.0.96.1.0.255", 2), QVariant(42u));
    page.set_serial_number_from_meter("F42");
    QCOMPARE(cell(m, "0.0.96.1.0.255", 2).toString(), QStringLiteral("Другой номер: 0"));
    page.set_meter_date_time(QDateTime(QDate(2024, 3, 5), QTime(13, 7, 9)));
    QCOMPARE(cell(m, "0.0.1.0.0.255", 2).toString(), QStringLiteral("05.03.2024 13.07.09"));
    page.set_interval_power_profile(30);
    QCOMPARE(cell(m, "1.0.0.8.4.255", 2), QVariant(30));
    page.set_param_value(42, QStringLiteral("1.0.11.7.0.255"), QStringLiteral("5.1"));
    QCOMPARE(cell(m, "1.0.11.7.0.255", 2).toString(), QStringLiteral("5.1"));

    // A number without a column still ends the bold mark.
    page.set_no_connection_meters({77});
    QVERIFY(!bold(m, 2));
    QCOMPARE(page.meter_in_progress(), 0u);
}

void TestGroupMeters::group_read_through_the_dongle_then_export()
{
    // The timings are shared static state, so they are copied before being changed. Restore puts
    // the copy back when the function is left, also by a failed QVERIFY or by QSKIP, which return
    // early; later tests in the same program would otherwise run with these values.
    RadioFastDL_HDLC_Connector::Timings saved = RadioFastDL_HDLC_Connector::timings();
    RadioFastDL_HDLC_Connector::timings().no_answer_ms = 400;
    // Long enough for a whole identification read through the dongle under the sanitizers.
    RadioFastDL_HDLC_Connector::timings().attempt_ms = 3000;
    RadioFastDL_HDLC_Connector::timings().exchange_ms = 3000;
    struct Restore
    {
        RadioFastDL_HDLC_Connector::Timings t;
        ~Restore() { RadioFastDL_HDLC_Connector::timings() = t; }
    } restore{saved};

    PeerOnPair<V4DonglePeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    // 1002 is not added to the dongle, so its call goes unanswered. 1003 does answer, but with a
    // serial number that is not numeric.
    line.peer.add_meter(1001);
    line.peer.add_meter(1003, "foreign");
    Program program;
    program.choose(CONNECTION_VAVOZ4_TYPE2_GROUP, line.near_end());
    ConnectionMeterParams params;
    params.connect_attempts_number = 1;
    program.controller.set_connection_params(params);
    // The queued connection lets the reader finish its own handler first; connect_next_meter then
    // runs from the event loop. A direct connection would start the next meter from inside the
    // reader's end-of-read signal.
    QObject::connect(&program.reader, &DataInfoController::signal_end_of_read, &program.controller,
                     &ConnectionController::connect_next_meter, Qt::QueuedConnection);
    GroupMetersWgt page;
    wire_group_page(page, program);
    QSignalSpy silent(&program.controller, &ConnectionController::sgn_no_connection_with_meters);
    QSignalSpy serials(&program.reader, &DataInfoController::signal_serial_number_recieved);

    // Page and spies are connected before this call, because the list of numbers reaches the page
    // by signal and creates its columns.
    program.controller.load_meter_numbers({1001, 1002, 1003});
    program.controller.connect_queue_front();
    // This signal comes once the queue is through, not at the moment 1002 fails: the checks below
    // find the cells of 1003 filled without waiting again. The 30 s are an upper limit, not a
    // delay.
    QVERIFY(silent.wait(30000));
    program.controller.btnConnectToDeviceClicked(false);

    GroupMetersTableModel &m = page.model();
    QCOMPARE(m.columnCount(), 5);
    // The meters report serial numbers other than their modem numbers; the foreign one's is
    // not a number.
    QCOMPARE(serials.count(), 2);
    QCOMPARE(cell(m, "0.0.96.1.0.255", 2).toString(),
             QStringLiteral("Другой номер: ") + QString::number(serials.at(0).at(0).toByteArray().toUInt()));
    QCOMPARE(cell(m, "0.0.96.1.0.255", 3).toString(), QStringLiteral("Нет связи"));
    QCOMPARE(cell(m, "0.0.96.1.0.255", 4).toString(), QStringLiteral("Другой номер: 0"));
    QVERIFY(!cell(m, "0.0.96.1.1.255", 2).toString().isEmpty());
    QVERIFY(!cell(m, "0.0.96.1.2.255", 2).toByteArray().isEmpty());
    QVERIFY(!cell(m, "0.0.1.0.0.255", 4).toString().isEmpty());
    // Row 0 carries the no-connection text, so the check for empty cells starts at row 1. The row
    // number is passed as the message to show which one failed.
    for (int r = 1; r < m.rowCount(); ++r)
        QVERIFY2(!m.data(m.index(r, 3)).isValid(), qPrintable(QString::number(r)));
    for (int c = 2; c < 5; ++c)
        QVERIFY(!bold(m, c));

    // A later read of some meter writes into no column.
    const QList<QHash<int, QVariant>> before = m.get_rows();
    // 1003 is a listed number with a column of its own, yet nothing is written: no meter is in
    // progress after the read, and a value is not matched to a column by its content.
    emit program.reader.signal_serial_number_recieved("1003");
    emit program.reader.signal_active_power_recieved(QStringLiteral("99"));
    QCOMPARE(m.get_rows(), before);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("group.xlsx"));
    ScriptedPrompt prompts;
    // The answer is queued before the export asks for a file name, so no real dialog opens and
    // blocks the test.
    prompts.answer_file_name(file);
    page.save_to_excel();
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::SaveFile), 1);
    QCOMPARE(prompts.shown.at(0).title, QStringLiteral("Сохранить в файл"));
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);
    const QJsonObject book = read_xlsx(file);
    const QJsonObject sheet = book["sheets"].toArray().at(0).toObject();
    QCOMPARE(sheet["name"].toString(), QStringLiteral("Данные счетчиков"));
    // Sheet row 1 is the header, so model row r is sheet row r + 2, and columns 0, 1, 2 become A,
    // B, C. D3 is model row 1 of the silent meter: an empty cell is left out of the file. C5 is
    // model row 3, column 2.
    const QJsonObject cells = sheet["cells"].toObject();
    QCOMPARE(cells["A1"].toObject()["value"].toString(), QStringLiteral("Параметр"));
    QCOMPARE(cells["A1"].toObject()["align"].toString(), QStringLiteral("center"));
    QCOMPARE(cells["C1"].toObject()["value"].toString(), QStringLiteral("1001"));
    QCOMPARE(cells["E1"].toObject()["value"].toString(), QStringLiteral("1003"));
    QCOMPARE(cells["A2"].toObject()["value"].toString(), QStringLiteral("Серийный номер счетчика"));
    QCOMPARE(cells["B2"].toObject()["value"].toString(), QStringLiteral("0.0.96.1.0.255"));
    QCOMPARE(cells["D2"].toObject()["value"].toString(), QStringLiteral("Нет связи"));
    QVERIFY(!cells.contains("D3"));
    QCOMPARE(cells["C5"].toObject()["value"].toString(), m.data(m.index(3, 2)).toString());
    QCOMPARE(cells["C5"].toObject()["type"].toString(), QStringLiteral("s"));
    const QJsonObject widths = sheet["widths"].toObject();
    // The writer stores character widths with Excel's padding added.
    QVERIFY(qAbs(widths["A"].toDouble() - 50) < 1);
    QVERIFY(qAbs(widths["B"].toDouble() - 20) < 1);
    QVERIFY(qAbs(widths["E"].toDouble() - 20) < 1);
}

void TestGroupMeters::export_of_an_empty_grid_and_its_failures()
{
    GroupMetersWgt page;
    page.set_list_meters({42});
    page.set_meter_number_for_exchange(42);
    page.set_serial_number_from_meter("42");
    QTemporaryDir dir;
    // With no file name scripted yet, the prompt answers the first export as a user who cancels.
    ScriptedPrompt prompts;

    // Cancelled: no file, nothing shown.
    page.save_to_excel();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);

    // A confirmed serial number is written as the text of the number.
    const QString file = dir.filePath(QStringLiteral("one.xlsx"));
    prompts.answer_file_name(file);
    page.save_to_excel();
    const QJsonObject cells =
        read_xlsx(file)["sheets"].toArray().at(0).toObject()["cells"].toObject();
    QCOMPARE(cells["C2"].toObject()["value"].toString(), QStringLiteral("42"));
    QCOMPARE(cells["C2"].toObject()["type"].toString(), QStringLiteral("s"));
    // The header gives 3 cells, A1 to C1; 18 rows with name and code give 36, and the serial
    // number gives 1, so 40 in all. Writing empty cells would break this sum.
    QCOMPARE(cells.size(), 3 + 18 * 2 + 1);

    // A file that cannot be written is reported.
    prompts.answer_file_name(dir.filePath(QStringLiteral("no/such/folder/x.xlsx")));
    // The folders in this path do not exist and the export does not create them, so the save fails
    // with one critical message. The count of 1 also shows that the successful export before it
    // raised none.
    page.save_to_excel();
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
    QCOMPARE(prompts.shown.last().icon, Prompt::Icon::Critical);
}

QTEST_MAIN(TestGroupMeters)
#include "test_group_meters.moc"
