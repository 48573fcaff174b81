/*
 * Builds the page that edits one IEC 104 parameter record and moves its values between the
 * widgets, the accessors and a JSON file. Each accessor converts one field to or from its inputs,
 * with the units byte and the file format left to the functions of iec_commands. Whether the page
 * holds real values is tracked apart from the inputs: clear_read_values blanks them and drops the
 * flag, set_values_read raises it, and saving is refused while holds_values is false. The setters
 * do not raise the flag, so whoever fills the page must call set_values_read afterwards.
 */
#include "pages/control/iec_parameters.h"

#include "common/double_spin_box_delegate.h"
#include "common/filter_suffix.h"
#include "common/prompt.h"
#include "common/spin_box_reading.h"
#include "pages/control/custom_rect_item.h"
#include "pages/control/parameters_filter_wgt.h"
#include "pages/control/plain_text_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// With no decimals the box holds whole ratios only, from 1 to 1000; the same limits clamp values
// set from a record.
static QDoubleSpinBox *make_ratio_box(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, 1000);
    box->setSingleStep(1);
    box->setDecimals(0);
    box->setMinimumWidth(100);
    return box;
}

IEC_Parameters::IEC_Parameters(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("iec_parameters"));
    ct = make_ratio_box(this, "current_ratio");
    vt = make_ratio_box(this, "voltage_ratio");
    // holds_values depends on both boxes, so any change of their value is passed on as a possible
    // change of its result.
    for (QDoubleSpinBox *ratio : {ct, vt}) {
        track_read_value(ratio);
        connect(ratio, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &IEC_Parameters::sgn_values_held_changed);
    }

    btn_check_all = new QPushButton(tr("Инвертировать все"), this);
    btn_check_all->setObjectName(QStringLiteral("invert_all"));
    btn_uncheck_all = new QPushButton(tr("Снять инвертирование со всех"), this);
    btn_uncheck_all->setObjectName(QStringLiteral("uninvert_all"));
    auto *btn_load = new QPushButton(tr("Загрузить из файла"), this);
    btn_load->setObjectName(QStringLiteral("load_file"));
    auto *btn_save = new QPushButton(tr("Сохранить в файл"), this);
    btn_save->setObjectName(QStringLiteral("save_file"));
    connect(btn_check_all, &QPushButton::clicked, this, &IEC_Parameters::btn_check_all_clicked);
    connect(btn_uncheck_all, &QPushButton::clicked, this, &IEC_Parameters::btn_uncheck_all_clicked);
    connect(btn_load, &QPushButton::clicked, this, &IEC_Parameters::load_iec_from_file);
    connect(btn_save, &QPushButton::clicked, this, &IEC_Parameters::save_iec_to_file);

    apertures = new QTableWidget(IEC_APERTURE_ROWS, 3, this);
    apertures->setObjectName(QStringLiteral("apertures"));
    apertures->setHorizontalHeaderLabels({tr("Группа параметров"), QString(QChar(0x0394)), QStringLiteral("%")});
    // The group names take the room they need, the two values share the rest.
    apertures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow the call for the whole header, which sets the mode of all columns and would undo
    // this exception.
    apertures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    apertures->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    apertures->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // The order is part of the format: a row's position is its index in the record's aperture
    // array and its key in the file.
    const QString groups[IEC_APERTURE_ROWS] = {tr("Токи"), tr("Напряжения"), tr("Коэффициенты мощности"),
                                               tr("Частота"), tr("Мощность")};
    for (int row = 0; row < IEC_APERTURE_ROWS; ++row) {
        auto *name = new QTableWidgetItem(groups[row]);
        name->setTextAlignment(Qt::AlignCenter);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        apertures->setItem(row, 0, name);
        for (int column = 1; column < 3; ++column) {
            // Every value cell gets an item here, which lets aperture and set_aperture use item()
            // without a null test.
            auto *cell = new QTableWidgetItem(QStringLiteral("0.0"));
            cell->setTextAlignment(Qt::AlignCenter);
            apertures->setItem(row, column, cell);
        }
    }
    // The delegates govern editing by hand only. Values written by set_aperture go straight into
    // the cells and are not held to these ranges.
    apertures->setItemDelegateForColumn(1, new DoubleSpinBoxDelegate(-1000000, 1000000, 0.001, apertures));
    apertures->setItemDelegateForColumn(2, new DoubleSpinBoxDelegate(0, 1000, 0.01, apertures));
    apertures->setFixedSize(500, 230);

    // The last square starts at x = 5 + 55 * 15 = 830 and y = 5 + 55 * 3 = 170, so with a side of
    // 50 the grid ends at 880 by 220, inside the scene.
    scene = new QGraphicsScene(0, 0, 890, 230, this);
    view = new QGraphicsView(scene, this);
    view->setObjectName(QStringLiteral("inversion_view"));
    // Wide enough for all 64 squares without scrolling.
    view->setMinimumSize(900, 240);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 16; ++c) {
            auto *square = new CustomRectItem;
            // Labels count from 1 and squares are stored in the same order, so a square's place in
            // the vector is its label minus one and also its mask bit. Row 1, column 2 (from 0) is
            // labelled 19 and stands for bit 18.
            square->set_label(QString::number(16 * r + c + 1));
            square->setPos(5 + 55 * c, 5 + 55 * r);
            // The scene takes ownership of the square; the vector only keeps a pointer to it.
            scene->addItem(square);
            squares.push_back(square);
        }
    }

    // The item data are the codes of the units byte. For the voltage the item position must equal
    // the code too, since set_units_byte selects it by index.
    voltage_unit = new QComboBox(this);
    voltage_unit->setObjectName(QStringLiteral("voltage_unit"));
    voltage_unit->addItem(tr("Вольт"), 0);
    voltage_unit->addItem(tr("Киловольт"), 1);
    power_unit = new QComboBox(this);
    power_unit->setObjectName(QStringLiteral("power_unit"));
    power_unit->addItem(tr("Вт (вар, В") + tr("А)"), 0);
    power_unit->addItem(tr("кВт (Квар, КВ") + tr("А)"), 1);
    power_unit->addItem(tr("МВт (Мвар, МВ") + tr("А)"), 2);

    auto *warning = make_plain_text_box(this);
    warning->setPlainText(
        tr("ВНИМАНИЕ!\nАпертуры задаются относительно величины последних переданных параметров с учетом КТТ и КТН!"));

    filter = new ParametersFilterWgt(this);

    auto *grid = new QGridLayout;
    auto *title = new QLabel(tr("Параметры МЭК 104"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0);
    // Uses the same translation context and text as clear_read_values, so the mark and the
    // placeholders read alike in every language. It stays hidden until the values are cleared.
    not_read_mark = new QLabel(QCoreApplication::translate("SpinBoxReading", "не прочитано"), this);
    not_read_mark->setObjectName(QStringLiteral("not_read_mark"));
    not_read_mark->hide();
    grid->addWidget(not_read_mark, 0, 1);
    grid->addWidget(new QLabel(tr("Коэффициент трансформации по току (ioa: 1042)"), this), 1, 0);
    grid->addWidget(ct, 1, 1);
    grid->addWidget(new QLabel(tr("Коэффициент трансформации по напряжению (ioa: 1043)"), this), 2, 0);
    grid->addWidget(vt, 2, 1);
    grid->addWidget(new QLabel(tr("Единица измерения напряжений для отправки в СКАДу:"), this), 3, 0);
    grid->addWidget(voltage_unit, 3, 1);
    grid->addWidget(new QLabel(tr("Единица измерения мощности для отправки в СКАДу:"), this), 4, 0);
    grid->addWidget(power_unit, 4, 1);
    // Column 5 is empty and takes all the spare width, which keeps the captions and their inputs
    // together on the left.
    grid->setColumnStretch(5, 1);

    // The returned layout has no parent yet; the addLayout call that receives it takes ownership.
    auto column = [this](QWidget *caption, QWidget *body) {
        auto *box = new QVBoxLayout;
        box->addWidget(caption);
        box->addWidget(body);
        return box;
    };
    // The inversion squares above the apertures: side by side they are wider than the page.
    auto *views = new QHBoxLayout;
    views->addLayout(column(new QLabel(tr("Инверсия ТС"), this), view));
    views->addStretch();
    auto *aperture_row = new QHBoxLayout;
    aperture_row->addLayout(column(new QLabel(tr("Настройки апертур"), this), apertures));
    // The empty caption puts the warning box under a label like the table's, so that the two start
    // level.
    aperture_row->addLayout(column(new QLabel(this), warning));
    aperture_row->addStretch();
    auto *inversion_buttons = new QHBoxLayout;
    inversion_buttons->addWidget(btn_uncheck_all);
    inversion_buttons->addWidget(btn_check_all);
    auto *filter_row = new QHBoxLayout;
    filter_row->addWidget(filter);
    auto *file_buttons = new QHBoxLayout;
    file_buttons->addWidget(btn_load);
    file_buttons->addWidget(btn_save);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(views);
    layout->addLayout(inversion_buttons);
    layout->addLayout(aperture_row);
    layout->addLayout(filter_row);
    layout->addLayout(file_buttons);
    layout->addStretch();
    // Comes last because it touches inputs created throughout the constructor.
    set_version_communication_soft(version_);
}

float IEC_Parameters::current_ratio() const { return float(ct->value()); }
void IEC_Parameters::set_current_ratio(float value)
{
    // Clamped to the range of the box: a file without this ratio gives 0, which is shown as 1, and
    // 5000 becomes 1000.
    show_read_value(ct, qBound(ct->minimum(), double(value), ct->maximum()));
}
float IEC_Parameters::voltage_ratio() const { return float(vt->value()); }
void IEC_Parameters::set_voltage_ratio(float value)
{
    show_read_value(vt, qBound(vt->minimum(), double(value), vt->maximum()));
}

uint8_t IEC_Parameters::units_byte() const
{
    // With nothing selected currentData is invalid and converts to 0, so cleared boxes yield the
    // same byte as volts and watts. Check holds_values before using the result as a setting.
    return iec_units_byte(voltage_unit->currentData().toInt(), power_unit->currentData().toInt());
}

void IEC_Parameters::set_units_byte(uint8_t units)
{
    voltage_unit->setCurrentIndex(iec_voltage_unit(units));
    // The power code has two bits but the list has only codes 0 to 2. Code 3 finds no item, and
    // the selection stays as it was.
    const int item = power_unit->findData(iec_power_unit(units));
    if (item >= 0)
        power_unit->setCurrentIndex(item);
}

uint64_t IEC_Parameters::ts_inversion_mask() const
{
    uint64_t mask = 0;
    for (size_t i = 0; i < squares.size(); ++i)
        if (squares[i]->is_checked())
            mask |= uint64_t(1) << i;
    return mask;
}

// Sets every square, not just those in the mask, so nothing remains from the previous state.
void IEC_Parameters::set_ts_inversion_mask(uint64_t mask)
{
    for (size_t i = 0; i < squares.size(); ++i)
        squares[i]->set_checked((mask >> i) & 1);
}

int IEC_Parameters::aperture_row_count() const
{
    return apertures->rowCount();
}

// A row outside the table gives zeros, and so does a blank cell, because toFloat returns 0 for
// text it cannot read.
IecAperture IEC_Parameters::aperture(int row) const
{
    if (row < 0 || row >= apertures->rowCount())
        return {};
    return {apertures->item(row, 1)->text().toFloat(), apertures->item(row, 2)->text().toFloat()};
}

void IEC_Parameters::set_aperture(int row, float delta, float percent)
{
    if (row < 0 || row >= apertures->rowCount())
        return;
    // QString::number and toFloat both use a decimal point whatever the locale, so aperture can
    // read this text back. Six decimals are kept; anything finer is rounded away.
    apertures->item(row, 1)->setText(QString::number(double(delta), 'f', 6));
    apertures->item(row, 2)->setText(QString::number(double(percent), 'f', 6));
}

uint64_t IEC_Parameters::send_filter_mask() const { return filter->filter_mask(); }
void IEC_Parameters::set_send_filter_mask(uint64_t mask) { filter->set_filter_mask(mask); }

// Enables inputs step by step: most from 7.3, the power unit from 7.5, the send filter from 7.6.
// With 7.4 the power unit and the filter are therefore still disabled. Disabled inputs keep their
// values, and these still go into a saved file.
void IEC_Parameters::set_version_communication_soft(Version_Communication_Soft v)
{
    version_ = v;
    const bool main_inputs = v.is_at_least(7, 3);
    for (QWidget *w : std::initializer_list<QWidget *>{ct, vt, apertures, view, btn_check_all, btn_uncheck_all,
                                                        voltage_unit})
        w->setEnabled(main_inputs);
    power_unit->setEnabled(v.is_at_least(7, 5));
    filter->setEnabled(v.is_at_least(7, 6));
}

void IEC_Parameters::clear_read_values()
{
    const QString not_read = QCoreApplication::translate("SpinBoxReading", "не прочитано");
    show_not_read(ct);
    show_not_read(vt);
    for (QComboBox *unit : {voltage_unit, power_unit}) {
        unit->setPlaceholderText(not_read);
        // Index -1 deselects the item, which is what makes the placeholder text visible.
        unit->setCurrentIndex(-1);
    }
    for (int row = 0; row < apertures->rowCount(); ++row)
        for (int column = 1; column < 3; ++column)
            apertures->item(row, column)->setText(QString());
    set_ts_inversion_mask(0);
    set_send_filter_mask(0);
    // The inversion and the filter have no empty look: the mark says the whole group is unread.
    not_read_mark->show();
    // Dropped before the signal, so that a listener calling holds_values from its slot already
    // gets false.
    values_held = false;
    emit sgn_values_held_changed();
}

// The flag alone is not enough, because each ratio box can gain or lose its value independently of
// a read.
bool IEC_Parameters::holds_values() const
{
    return values_held && holds_value(ct) && holds_value(vt);
}

// Checks none of the inputs itself, so call it after the setters have run, as load_iec_from_file
// does.
void IEC_Parameters::set_values_read()
{
    not_read_mark->hide();
    values_held = true;
    emit sgn_values_held_changed();
}

// Changes the squares only; the new mask is picked up the next time ts_inversion_mask is called.
void IEC_Parameters::btn_check_all_clicked()
{
    for (CustomRectItem *square : squares)
        square->set_checked(true);
}

void IEC_Parameters::btn_uncheck_all_clicked()
{
    for (CustomRectItem *square : squares)
        square->set_checked(false);
}

void IEC_Parameters::load_iec_from_file()
{
    // A cancelled dialog, or a file that cannot be opened, returns before any input is touched.
    const QString name = prompt().open_file_name(this, tr("Открыть файл"), QString(), QStringLiteral("*.json"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const IecFileValues values = parse_iec_file(file.readAll());
    set_current_ratio(values.current_ratio);
    set_voltage_ratio(values.voltage_ratio);
    set_units_byte(values.units);
    set_ts_inversion_mask(values.ts_inversion_mask);
    // Rows the file does not name are empty optionals, and their cells keep what they showed
    // before.
    for (int row = 0; row < IEC_APERTURE_ROWS; ++row)
        if (values.apertures[size_t(row)])
            set_aperture(row, values.apertures[size_t(row)]->delta, values.apertures[size_t(row)]->percent);
    set_send_filter_mask(values.send_filter_mask);
    // Last, so that listeners to the signal find the whole record in place.
    set_values_read();
}

void IEC_Parameters::save_iec_to_file()
{
    // The file is taken for the meter's settings: defaults never go into it as if read.
    if (!holds_values()) {
        prompt().information(this, tr("Сохранить в файл"),
                             tr("Параметры МЭК 104 не прочитаны из ПУ и не загружены из файла: "
                                "в файл ничего не записано."));
        return;
    }
    // The ASDU keeps its default here, which has no effect because iec_file_object does not write
    // it.
    IecParamsRecord record;
    record.current_ratio = current_ratio();
    record.voltage_ratio = voltage_ratio();
    record.units = units_byte();
    record.ts_inversion_mask = ts_inversion_mask();
    for (int row = 0; row < IEC_APERTURE_ROWS; ++row)
        record.apertures[size_t(row)] = aperture(row);
    record.send_filter_mask = send_filter_mask();
    const QString filter = QStringLiteral("*.json");
    // The test for a cancelled dialog comes after the suffix step, so with_filter_suffix has to
    // return an empty name unchanged.
    const QString name = with_filter_suffix(
        prompt().save_file_name(this, tr("Сохранить в файл"), QString(), filter), filter);
    if (name.isEmpty())
        return;
    // Written beside the target and renamed into place, so a failed save leaves the old file.
    QSaveFile file(name);
    // The steps run in order and stop at the first failure. If the write fails, commit is never
    // reached, and the temporary file is discarded when the QSaveFile goes out of scope.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(iec_file_object(record)).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
        prompt().critical(this, tr("Ошибка"), tr("Не удалось сохранить файл %1").arg(name));
}
