/*
 * Builds the load control page and decides, field by field, which write buttons may be pressed.
 * Values read from the meter come in through the set_ methods, which fill a widget and then let
 * update_write_buttons switch its button on; clear_read_values puts the page back to "not read"
 * before a new read. Clicks leave as signals: the power settings carry a finished command, while
 * the others carry nothing and leave the receiver to take the value from a getter. The version
 * setters choose mode texts and visible rows through two gates, so a version should be set before
 * the relay state and mode that depend on it. inputs_enabled_ and meter_detected_ are remembered,
 * so either can change without the other being passed again.
 */
#include "pages/control/widget_control_power.h"

#include "common/page_title.h"
#include "common/spin_box_reading.h"
#include "pages/control/control_power_commands.h"
#include "pages/control/plain_text_box.h"
#include "pages/control/schedulers_wgt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Both strings are kept untranslated: QT_TRANSLATE_NOOP only marks them for the translation tools,
// and tr() looks them up when a button or the description box is filled.
struct ModeText
{
    const char *label;
    const char *description;
};

// Indexed by button id, which for these eight equals the meter's mode. Used while
// relay_permission_gate is false; it has no entries for ids 8 to 13, so each lookup has to check
// the id first.
const ModeText legacy_modes[8] = {
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "0 - Запрещено любое отключение/включение"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Запрещено любое отключение/включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "1 - Разрешено любое отключение, а также ручное включение"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Разрешено любое отключение, а также ручное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "2 - Разрешено любое отключение, а также удалённое и ручное включение"),
     QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "Разрешено любое отключение, а также удалённое и ручное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "3 - Разрешено любое (кроме ручного) отключение, а также ручное включение"),
     QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "Разрешено любое (кроме ручного) отключение, а также ручное включение.")},
    {QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "4 - Разрешено любое (кроме ручного) отключение, а также удалённое и ручное включение"),
     QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "Разрешено любое (кроме ручного) отключение, а также удалённое и ручное включение.")},
    {QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "5 - Разрешено любое отключение, разрешено автоматическое и удалённо выдаётся разрешение на ручное "
         "включение"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое отключение, разрешено автоматическое и удалённо выдаётся разрешение на ручное "
         "включение.")},
    {QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "6 - Разрешено любое (кроме ручного) отключение, разрешено автоматическое и удалённо выдаётся "
         "разрешение на ручное включение"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое (кроме ручного) отключение, разрешено автоматическое и удалённо выдаётся "
         "разрешение на ручное включение.")},
    {QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "7 - Разрешено любое отключение и любое включение (это рекомендуемый режим работы электросчётчика)"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое отключение и любое включение (это рекомендуемый режим работы электросчётчика).")},
};

// One description shared by the six entries 8 to 13 of spodes_modes.
const char *const full_disconnect
    = QT_TRANSLATE_NOOP("Widget_Control_Power", "Подробнее см. СПОДЭС-3, гл 7.3.19");

// Indexed by button id, not by the meter's mode: entry 8 is labelled 129 and entry 13 is labelled
// 134. Reordering it would put texts beside buttons that write another mode.
const ModeText spodes_modes[14] = {
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "0 - Запрещено любое отключение"),
     QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "Запрещено любое отключение. Подача электроэнергии всегда включена.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "1 - Разрешено любое отключение, включение только ручное"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое отключение, включение только ручное. После удаленного отключения ручное включение "
         "невозможно без удаленного разрешения. Удаленное включение не включает реле, а дает разрешение на "
         "ручное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "2 - Разрешено любое отключение, включение удаленное либо ручное"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое отключение, включение удаленное либо ручное.  После удаленного отключения возможно "
         "только удаленное включение.  После ручного либо локального отключения возможно ручное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "3 - Разрешено любое (кроме ручного) отключение, включение только ручное"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое (кроме ручного) отключение, включение только ручное. После удаленного отключения "
         "ручное включение невозможно без удаленного разрешения. Удаленное включение не включает реле, а "
         "дает "
         "разрешение на ручное включение. После локального отключения возможно ручное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "4 - Разрешено любое (кроме ручного) отключение, включение удаленное, либо ручное"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое (кроме ручного) отключение, включение удаленное, либо ручное.  После удаленного "
         "отключения возможно только удаленное включение. После локального отключения возможно ручное "
         "включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "5 - Разрешено любое отключение, включение ручное либо локальное."),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое отключение, включение ручное, либо локальное. После удаленного отключения ручное и "
         "локальное включение невозможно без удаленного разрешения. Удаленное включение не включает реле, а "
         "дает разрешение на ручное, либо локальное включение. После ручного, либо локального отключения "
         "возможно ручное, либо локальное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power",
                       "6 - Разрешено любое (кроме ручного) отключение, включение ручное, либо локальное"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое (кроме ручного) отключение, включение ручное, либо локальное. После удаленного "
         "отключения ручное и локальное включение невозможно без удаленного разрешения. Удаленное включение "
         "не включает реле, а дает разрешение на ручное, либо локальное включение. После локального "
         "отключения возможно ручное, либо локальное включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "7 - Разрешено любое отключение и любое включение"),
     QT_TRANSLATE_NOOP(
         "Widget_Control_Power",
         "Разрешено любое отключение и любое включение. После удаленного отключения возможно только "
         "удаленное включение.  После ручного, либо локального отключения возможно ручное, либо локальное "
         "включение.")},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "129 - Полное отключение реле"), full_disconnect},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "130 - Полное отключение реле"), full_disconnect},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "131 - Полное отключение реле"), full_disconnect},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "132 - Полное отключение реле"), full_disconnect},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "133 - Полное отключение реле"), full_disconnect},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "134 - Полное отключение реле"), full_disconnect},
};

// Buttons 8 to 13 stand for the meter's modes 129 to 134.
int code_for_button(int id)
{
    // Button 8 gives 8 + 121 = 129 and button 13 gives 134; ids 0 to 7 are the mode itself. An id
    // of -1 would come back as -1.
    return id >= 8 ? id + 121 : id;
}

// The inverse of code_for_button, with -1 for a mode that has no button.
int button_for_code(int code)
{
    // Mode 131 gives button 10.
    if (code >= 129 && code <= 134)
        return code - 121;
    // Modes 8 to 128 and those above 134 end here as -1, so the caller can leave the selection
    // alone.
    return code <= 7 ? code : -1;
}

// What differs between the five limiter frames; the two time fields below each threshold have the
// same labels and range in all of them, so they are not in the table.
struct LimiterFrame
{
    const char *title;
    const char *threshold_label;
    // Upper end of the threshold's spin box, in the unit named by the label; the lower end is 0.
    int threshold_max;
};

// Entry f describes limiters 3f to 3f + 2 of CONTROL_POWER_LIMITERS, so the order here has to
// follow that list. Moving an entry alone would put a title and range over another limiter's
// fields.
const LimiterFrame limiter_frames[5] = {
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "Ток для отключения"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Активный порог (А)"), 100},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "Напряжения для отключения"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Активный порог (В)"), 400},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "Воздействия магнитного поля для отключения"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Активный порог (мТл)"), 200},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "Разбаланс токов для отключения"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Активный порог (мА)"), 5000},
    {QT_TRANSLATE_NOOP("Widget_Control_Power", "Превышение температуры для отключения"),
     QT_TRANSLATE_NOOP("Widget_Control_Power", "Активный порог (С)"), 120},
};

// The limiter names as strings, in list order. build_limiter_group uses them as object names of
// the spin boxes, and with the prefix write_ for their buttons, so renaming a limiter in the list
// renames its widgets too.
const char *const limiter_names[] = {
#define CONTROL_POWER_NAME(name, signal_name) #name,
    CONTROL_POWER_LIMITERS(CONTROL_POWER_NAME)
#undef CONTROL_POWER_NAME
};

} // namespace

// Creates the widgets from top to bottom and lays them out at the end. The order matters:
// update_write_buttons does nothing until btn_write_chain exists, so everything it touches has to
// be created before that button.
Widget_Control_Power::Widget_Control_Power(QWidget *parent) : QWidget(parent)
{
    auto *title = make_page_title(tr("Управление нагрузкой"), this);
    relay_state_label = new QLabel(tr("Реле ОТКЛЮЧЕНО"), this);
    relay_state_label->setObjectName(QStringLiteral("relay_state"));
    QFont state_font = relay_state_label->font();
    state_font.setPointSize(10);
    // On the weight scale of Qt 5, 50 is the normal weight.
    state_font.setWeight(50);
    relay_state_label->setFont(state_font);
    // Gives the label its first text and colour and leaves state_read_ true, so the page starts
    // with a known state until clear_read_values is called. The relay buttons do not exist yet;
    // the early return in update_write_buttons makes the call possible here.
    set_relay_state(2);

    btn_disable_relay = new QPushButton(tr("Отключить реле"), this);
    btn_disable_relay->setObjectName(QStringLiteral("disable_relay"));
    btn_enable_relay = new QPushButton(tr("Включить реле"), this);
    btn_enable_relay->setObjectName(QStringLiteral("enable_relay"));
    // Signal to signal: the click is passed on without any check here, so the button's enabled
    // state is what holds back a command while the relay state is unread.
    connect(btn_disable_relay, &QPushButton::clicked, this, &Widget_Control_Power::signal_disable_relay);
    connect(btn_enable_relay, &QPushButton::clicked, this, &Widget_Control_Power::signal_enable_relay);
    auto *relay_row = new QHBoxLayout;
    relay_row->addWidget(btn_disable_relay);
    relay_row->addWidget(relay_state_label);
    relay_row->addWidget(btn_enable_relay);
    relay_row->addStretch();

    // Mode group.
    mode_group = new QGroupBox(tr("Режим работы электросчетчика"), this);
    mode_group->setObjectName(QStringLiteral("mode_group"));
    modes = new QButtonGroup(this);
    modes->setExclusive(true);
    auto *mode_column = new QVBoxLayout;
    // The loop index serves as the position in mode_buttons, the id in the button group and the
    // index into the text tables. The three have to stay equal, since checkedId() is later used
    // for all of them.
    for (int id = 0; id < 14; ++id) {
        // Before a version is known, buttons 8 to 13 already say which mode they stand for.
        auto *button
            = new QRadioButton(tr(id < 8 ? legacy_modes[id].label : spodes_modes[id].label), mode_group);
        button->setObjectName(QStringLiteral("mode_%1").arg(id));
        mode_buttons[size_t(id)] = button;
        modes->addButton(button, id);
        mode_column->addWidget(button);
    }
    // buttonClicked comes from a click, not from setChecked(). A mode set from code therefore has
    // to call rb_modes_clicked itself, as set_relay_work_mode does.
    connect(modes, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &Widget_Control_Power::rb_modes_clicked);
    // A mode the user chose is one to write, read or not.
    connect(modes, QOverload<int>::of(&QButtonGroup::buttonClicked), this, [this] {
        // The user's choice makes the mode writable even after clear_read_values, which had set
        // this to false.
        mode_known_ = true;
        update_write_buttons();
    });
    btn_write_mode = new QPushButton(tr("Записать режим работы"), mode_group);
    btn_write_mode->setObjectName(QStringLiteral("write_mode"));
    connect(btn_write_mode, &QPushButton::clicked, this, &Widget_Control_Power::signal_write_relay_work_mode);
    auto *write_mode_row = new QHBoxLayout;
    write_mode_row->addWidget(btn_write_mode);
    write_mode_row->addStretch();
    mode_column->addLayout(write_mode_row);
    mode_description = make_plain_text_box(mode_group);
    mode_description->setObjectName(QStringLiteral("mode_description"));
    auto *mode_layout = new QHBoxLayout(mode_group);
    mode_layout->addLayout(mode_column);
    mode_layout->addWidget(mode_description);

    // Power limiter group.
    power_group = new QGroupBox(tr("Настройки ограничения мощности"), this);
    power_group->setObjectName(QStringLiteral("power_group"));
    auto *power_grid = new QGridLayout(power_group);
    // One row for each power setting. The row number is also the index into power_spins,
    // power_buttons and power_slots, and the getters and setters use the fixed indexes 0, 1 and 2.
    const struct
    {
        const char *label;
        int max;
        const char *hint;
        const char *name;
    } power_rows[3] = {
        {QT_TR_NOOP("Максимальная мощность, Ватт:"), 65535, QT_TR_NOOP("(максимум 65535 Ватт)"), "max_power"},
        {QT_TR_NOOP("Период измерения потребляемой мощности, секунд:"), 3600,
         QT_TR_NOOP("(максимум 3600 секунд)"), "period_calc_power"},
        {QT_TR_NOOP("Время до включения, секунд:"), 3600, QT_TR_NOOP("(максимум 3600 секунд)"),
         "time_for_enable"},
    };
    // Same order as power_rows: a swap here would make a row's button write another row's value.
    void (Widget_Control_Power::*power_slots[3])() = {&Widget_Control_Power::btnWriteMaxPowerClicked,
                                                      &Widget_Control_Power::btnWritePeriodCalcPowerClicked,
                                                      &Widget_Control_Power::btnWriteTimeForEnableClicked};
    for (int row = 0; row < 3; ++row) {
        auto *spin = new QSpinBox(power_group);
        spin->setObjectName(QString::fromLatin1(power_rows[row].name));
        // The largest range, 0 to 65535, is exactly that of uint16_t, so the casts in the write
        // slots below lose nothing. A wider range would be cut off there without notice.
        spin->setRange(0, power_rows[row].max);
        power_spins[size_t(row)] = spin;
        auto *button = new QPushButton(tr("Записать"), power_group);
        button->setObjectName(QStringLiteral("write_%1").arg(QString::fromLatin1(power_rows[row].name)));
        power_buttons[size_t(row)] = button;
        connect(button, &QPushButton::clicked, this, power_slots[row]);
        // Comes before the connect below. Qt runs slots in the order they were connected, so
        // whatever track_read_value hooks to the spin box has run before update_write_buttons asks
        // holds_value.
        track_read_value(spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                &Widget_Control_Power::update_write_buttons);
        power_grid->addWidget(new QLabel(tr(power_rows[row].label), power_group), row, 0);
        power_grid->addWidget(spin, row, 1);
        power_grid->addWidget(button, row, 2);
        power_grid->addWidget(new QLabel(tr(power_rows[row].hint), power_group), row, 3);
    }
    // An expanding spacer in the unused column 4 takes the spare width, which keeps the four used
    // columns together at the left.
    power_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);

    limiter_group = build_limiter_group();
    timers = new SchedulersWgt(this);
    connect(timers, &SchedulersWgt::sgnWriteShedulers, this, &Widget_Control_Power::sgn_write_shedulers);
    // The timers stand below the limiters: side by side the two are wider than the page once
    // their boxes say they were not read.
    auto *limiter_row = new QHBoxLayout;
    limiter_row->addWidget(limiter_group);
    limiter_row->addStretch();
    auto *timers_row = new QHBoxLayout;
    timers_row->addWidget(timers);
    timers_row->addStretch();

    // Cover and terminal-block group.
    terminal_group = new QGroupBox(tr("Настройки отключения реле по вскрытию корпуса/клеммной колодки"), this);
    terminal_group->setObjectName(QStringLiteral("terminal_group"));
    terminal_block = new QComboBox(terminal_group);
    terminal_block->setObjectName(QStringLiteral("terminal_block"));
    // The second argument is the option as item data. set_terminal_block_mode searches by it and
    // terminal_block_mode returns it, so items may be moved or retranslated without changing what
    // is written.
    terminal_block->addItem(tr("Функция отключена"), 0);
    terminal_block->addItem(tr("По вскрытию только клеммной колодки"), 1);
    terminal_block->addItem(tr("По вскрытию только корпуса"), 2);
    terminal_block->addItem(tr("По вскрытию корпуса или клеммной колодки"), 3);
    terminal_block->addItem(tr("По вскрытию корпуса и клеммной колодки"), 4);
    btn_terminal = new QPushButton(tr("Записать"), terminal_group);
    btn_terminal->setObjectName(QStringLiteral("write_terminal_block"));
    connect(btn_terminal, &QPushButton::clicked, this, &Widget_Control_Power::WriteTerminalBlockparams);
    // Connected after the items are added, as the first addItem on an empty combo box already
    // selects it and emits currentIndexChanged.
    connect(terminal_block, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_Control_Power::update_write_buttons);
    auto *terminal_grid = new QGridLayout(terminal_group);
    terminal_grid->addWidget(terminal_block, 0, 0);
    terminal_grid->addWidget(btn_terminal, 0, 1);
    terminal_grid->setColumnStretch(2, 1);

    counter_label = new QLabel(tr("Количество срабатываний реле"), this);
    counter = new QLineEdit(this);
    counter->setObjectName(QStringLiteral("relay_counter"));
    counter->setReadOnly(true);
    counter->setAlignment(Qt::AlignRight);
    auto *counter_row = new QHBoxLayout;
    counter_row->addWidget(counter_label);
    counter_row->addWidget(counter);
    counter_row->addStretch();

    chain_label = new QLabel(tr("Цепь контроля положения реле"), this);
    chain = new QComboBox(this);
    chain->setObjectName(QStringLiteral("chain"));
    // The data, not the position, is the meter's value: the first item stands for 1 and the second
    // for 0.
    chain->addItem(tr("С инверсией"), 1);
    chain->addItem(tr("Без инверсии"), 0);
    // From here on update_write_buttons no longer returns early, so the spin boxes, their buttons
    // and the terminal block have to exist by now.
    btn_write_chain = new QPushButton(tr("Записать"), this);
    btn_write_chain->setObjectName(QStringLiteral("write_chain"));
    connect(btn_write_chain, &QPushButton::clicked, this, &Widget_Control_Power::sgn_write_chain_relay_control);
    connect(chain, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_Control_Power::update_write_buttons);
    auto *chain_row = new QHBoxLayout;
    chain_row->addWidget(chain_label);
    chain_row->addWidget(chain);
    chain_row->addWidget(btn_write_chain);
    chain_row->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(relay_row);
    layout->addWidget(mode_group);
    layout->addWidget(power_group);
    layout->addLayout(limiter_row);
    layout->addLayout(timers_row);
    layout->addWidget(terminal_group);
    layout->addLayout(counter_row);
    layout->addLayout(chain_row);
    layout->addStretch();

    // Starts on mode 7 with its description shown. It also sets mode_known_, so the mode can be
    // written until clear_read_values forgets it.
    set_relay_work_mode(7);
    // Passes the member's own starting value back in, to apply the tooltips and, through
    // set_inputs_enabled, the first enabled state of the groups and buttons.
    set_meter_detected(meter_detected_);
}

// Fills limiter_spins and limiter_buttons as it goes, and returns the group for the constructor to
// place. Needs limiter_names, the signal table and limiter_frames to run in the same order.
QGroupBox *Widget_Control_Power::build_limiter_group()
{
    auto *group = new QGroupBox(tr("Настройки ограничения напряжения"), this);
    group->setObjectName(QStringLiteral("limiter_group"));
    auto *grid = new QGridLayout(group);
    // The fifteen signals in the order of the limiter table.
    void (Widget_Control_Power::*signals_[LIMITER_COUNT])() = {
#define CONTROL_POWER_SIGNAL_PTR(name, signal_name) &Widget_Control_Power::Write##signal_name,
        CONTROL_POWER_LIMITERS(CONTROL_POWER_SIGNAL_PTR)
#undef CONTROL_POWER_SIGNAL_PTR
    };
    // Five frames of three rows cover indexes 0 to 14. Frame 2, row 1 is limiter 2 * 3 + 1 = 7,
    // the time to disconnect of the magnetic field limiter.
    for (int f = 0; f < 5; ++f) {
        auto *frame = new QFrame(group);
        frame->setFrameShape(QFrame::Box);
        auto *frame_grid = new QGridLayout(frame);
        frame_grid->addWidget(new QLabel(tr(limiter_frames[f].title), frame), 0, 0, 1, 3, Qt::AlignCenter);
        const QString labels[3] = {tr(limiter_frames[f].threshold_label), tr("Время до отключения (сек)"),
                                   tr("Время до включения (сек)")};
        for (int r = 0; r < 3; ++r) {
            const int k = f * 3 + r;
            auto *spin = new QSpinBox(frame);
            spin->setObjectName(QString::fromLatin1(limiter_names[k]));
            // Row 0 is the threshold and may be 0; rows 1 and 2 are times, from one second to an
            // hour.
            if (r == 0)
                spin->setRange(0, limiter_frames[f].threshold_max);
            else
                spin->setRange(1, 3600);
            limiter_spins[size_t(k)] = spin;
            auto *button = new QPushButton(tr("Записать"), frame);
            button->setObjectName(QStringLiteral("write_%1").arg(QString::fromLatin1(limiter_names[k])));
            limiter_buttons[size_t(k)] = button;
            // The signal carries no value, so its receiver has to ask the getter of the same
            // limiter.
            connect(button, &QPushButton::clicked, this, signals_[k]);
            track_read_value(spin);
            connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                    &Widget_Control_Power::update_write_buttons);
            frame_grid->addWidget(new QLabel(labels[r], frame), r + 1, 0);
            frame_grid->addWidget(spin, r + 1, 1);
            frame_grid->addWidget(button, r + 1, 2);
        }
        grid->addWidget(frame, f, 0);
    }
    grid->setColumnStretch(1, 1);
    return group;
}

// True for versions from lo up to the end of major 5, and again from hi on. A 6.x version below hi
// fails, although it is newer than lo, so this cannot be reduced to one comparison. The result
// chooses the mode texts, the wording of relay state 2 and the caption of the enable button.
bool Widget_Control_Power::relay_permission_gate() const
{
    const Version_Communication_Soft &lo = lower_permission_version_;
    const Version_Communication_Soft &hi = upper_permission_version_;
    return (version_.is_at_least(lo.major, lo.minor) && version_.major < 6) ||
           version_.is_at_least(hi.major, hi.minor);
}

bool Widget_Control_Power::extended_mode_gate() const
{
    return (version_.major == 5 && version_.minor >= 13) || (version_.major == 6 && version_.minor >= 12) ||
           (version_.major == 7 && version_.minor >= 3) || version_.major >= 8;
}

void Widget_Control_Power::set_version_communication_soft(Version_Communication_Soft v)
{
    // Stored first, as both gates read version_ and not the argument.
    version_ = v;
    const bool permission = relay_permission_gate();
    const bool extended = extended_mode_gate();
    // Texts for buttons 0 to 7 come from the table the permission gate selects. Buttons 8 to 13
    // have one text in either case; when no branch applies to them they keep the one given by the
    // constructor.
    for (int id = 0; id < 14; ++id) {
        if (permission && (id < 8 || extended))
            mode_buttons[size_t(id)]->setText(tr(spodes_modes[id].label));
        else if (!permission && id < 8)
            mode_buttons[size_t(id)]->setText(tr(legacy_modes[id].label));
    }
    // The relay counter is shown from version 6.9 on.
    const bool has_counter = v.is_at_least(6, 9);
    counter_label->setVisible(has_counter);
    counter->setVisible(has_counter);
    for (int id = 8; id < 14; ++id)
        mode_buttons[size_t(id)]->setVisible(extended);
    // Label, combo box and button are separate widgets without a group box, so each has to be
    // hidden by itself.
    const bool has_chain = v.is_at_least(7, 8);
    chain_label->setVisible(has_chain);
    chain->setVisible(has_chain);
    btn_write_chain->setVisible(has_chain);
    timers->set_version_communication_soft(v);
}

// A major version of 0 hides the limiters and the terminal block group; any higher one shows them.
// It is independent of version_, which governs the modes, counter, chain and timers.
void Widget_Control_Power::set_version_spodes(Version_Communication_Soft v)
{
    version_spodes_ = v;
    limiter_group->setVisible(v.major > 0);
    terminal_group->setVisible(v.major > 0);
}

void Widget_Control_Power::set_meter_detected(bool detected)
{
    meter_detected_ = detected;
    // An empty string removes the tooltip, so the hint stands only while the meter is not
    // detected.
    const QString makers_only = detected ? QString() : tr("Только для счётчиков изготовителя");
    for (QWidget *w :
         std::initializer_list<QWidget *>{power_group, timers, chain_label, chain, btn_write_chain})
        w->setToolTip(makers_only);
    // Repeats the last enabled state, because the groups under the makers condition depend on the
    // flag just changed.
    set_inputs_enabled(inputs_enabled_);
}

// Sets the enabled state of groups and fields, then leaves the write buttons to
// update_write_buttons. The mode, limiter and terminal groups need only the flag; the power
// settings, chain and timers also need a detected meter.
void Widget_Control_Power::set_inputs_enabled(bool on)
{
    inputs_enabled_ = on;
    const bool makers = on && meter_detected_;
    for (QWidget *w : std::initializer_list<QWidget *>{mode_group, limiter_group, terminal_group})
        w->setEnabled(on);
    power_group->setEnabled(makers);
    chain->setEnabled(makers);
    for (QSpinBox *spin : power_spins)
        spin->setEnabled(makers);
    // The timers need version 7.3 or later. version_ is read as it stands now, so a version set
    // afterwards counts for them from the next call on.
    timers->setEnabled(makers && version_.is_at_least(7, 3));
    update_write_buttons();
}

// The one place that works out the write buttons from the flags and the fields. It keeps no state
// of its own, so it can be called at any time and as often as needed; whoever changes state_read_,
// mode_known_ or terminal_block_missing_ has to call it, as plain members send no signal.
void Widget_Control_Power::update_write_buttons()
{
    if (!btn_write_chain)
        return; // still being built
    const bool on = inputs_enabled_;
    // Both relay buttons wait for a known relay state, whichever state that is.
    btn_enable_relay->setEnabled(on && state_read_);
    btn_disable_relay->setEnabled(on && state_read_);
    btn_write_mode->setEnabled(on && mode_known_);
    const bool makers = on && meter_detected_;
    // Decided row by row: one power setting that was read can be written while its neighbour still
    // shows no value.
    for (size_t i = 0; i < power_spins.size(); ++i)
        power_buttons[i]->setEnabled(makers && holds_value(power_spins[i]));
    // inputs_enabled_ is not tested here because limiter_group carries it: a child of a disabled
    // group stays disabled in Qt, whatever its own setting. The same holds for btn_terminal.
    for (size_t i = 0; i < limiter_spins.size(); ++i)
        limiter_buttons[i]->setEnabled(holds_value(limiter_spins[i]));
    // The flag outweighs the selection: once the option is reported missing, picking an item does
    // not bring the button back. clear_read_values lifts it.
    btn_terminal->setEnabled(terminal_block->currentIndex() >= 0 && !terminal_block_missing_);
    btn_write_chain->setEnabled(makers && chain->currentIndex() >= 0);
}

// Call before a read, so that no value of an earlier read passes for a new one. Each field then
// becomes writable again when a value arrives or the user enters one.
void Widget_Control_Power::clear_read_values()
{
    state_read_ = false;
    relay_state_label->setText(tr("Состояние реле не прочитано"));
    relay_state_label->setStyleSheet(QString());
    mode_known_ = false;
    // Exclusive groups keep one button checked: no mode is shown only with the group open.
    modes->setExclusive(false);
    for (QRadioButton *button : mode_buttons)
        button->setChecked(false);
    // Exclusive again before anyone can click, or several modes could be checked at once. With
    // none checked, relay_work_mode gives -1.
    modes->setExclusive(true);
    mode_description->clear();
    for (QSpinBox *spin : power_spins)
        show_not_read(spin);
    for (QSpinBox *spin : limiter_spins)
        show_not_read(spin);
    terminal_block->setCurrentIndex(-1);
    terminal_block_missing_ = false;
    chain->setCurrentIndex(-1);
    counter->clear();
    // Looked up in the SpinBoxReading context instead of this class's, where tr() would search. As
    // a placeholder it gives way as soon as the counter has text.
    counter->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    timers->clear_read_values();
    // Needed even though the combo boxes signal their own changes: one already at -1 emits
    // nothing, and the cleared flags emit nothing at all.
    update_write_buttons();
}

// Behind the permission gate, also switches the disconnect button off while mode 0, which forbids
// any disconnection, is checked. update_write_buttons sets the same button without looking at the
// mode, so this has to be called after it for mode 0 to count. Outside the gate the button is left
// as it was.
void Widget_Control_Power::update_disable_relay_button()
{
    if (relay_permission_gate())
        btn_disable_relay->setEnabled(inputs_enabled_ && state_read_ && !mode_buttons[0]->isChecked());
}

// Shows states 0, 1 and 2; any other number leaves the label and the buttons as they were.
void Widget_Control_Power::set_relay_state(int state)
{
    static const QString red = QStringLiteral("QLabel { background-color : #ffa2a4; }");
    // Only the first valid state after a clear changes the buttons, as they depend on a state
    // being known and not on which one it is.
    if (state >= 0 && state <= 2 && !state_read_) {
        state_read_ = true;
        update_write_buttons();
    }
    switch (state) {
    case 1:
        relay_state_label->setText(tr("Реле ВКЛЮЧЕНО"));
        relay_state_label->setStyleSheet(QStringLiteral("QLabel { background-color : #55ff7f; }"));
        break;
    case 0:
        relay_state_label->setText(tr("Реле ОТКЛЮЧЕНО"));
        relay_state_label->setStyleSheet(red);
        break;
    // The wording follows the version at the time of the call; a later version change does not
    // rewrite the label.
    case 2:
        relay_state_label->setText(relay_permission_gate() ? tr("Реле ОТКЛЮЧЕНО (разрешено ручное включение)")
                                                           : tr("Реле ОТКЛЮЧЕНО"));
        relay_state_label->setStyleSheet(red);
        break;
    default:
        break;
    }
}

QString Widget_Control_Power::relay_state_text() const
{
    return relay_state_label->text();
}

// Takes the meter's mode, so 130 checks button 9. A mode without a button, such as 50, keeps the
// previous selection and does not make the mode writable.
void Widget_Control_Power::set_relay_work_mode(uint8_t code)
{
    const int id = button_for_code(code);
    if (id >= 0) {
        mode_buttons[size_t(id)]->setChecked(true);
        // setChecked() emits no buttonClicked, so the description has to be refreshed by hand.
        rb_modes_clicked(id);
        if (!mode_known_) {
            mode_known_ = true;
            update_write_buttons();
        }
    }
    if (!relay_permission_gate())
        return;
    // The caption says what a remote switch-on does in the checked mode: modes 2, 4 and 7 let it
    // close the relay, while 1, 3, 5 and 6 only permit manual or local switching on. It uses the
    // checked button rather than id, so after an unknown mode it still matches the selection. A
    // user's click does not pass through here.
    switch (modes->checkedId()) {
    case 2:
    case 4:
    case 7: btn_enable_relay->setText(tr("Включить")); break;
    case 1:
    case 3:
    case 5:
    case 6: btn_enable_relay->setText(tr("Разрешить включение")); break;
    default: btn_enable_relay->setText(tr("Включить реле")); break;
    }
}

// Gives the mode to write, so button 10 comes back as 131, or -1 when no mode is checked.
int Widget_Control_Power::relay_work_mode() const
{
    const int id = modes->checkedId();
    return id < 0 ? -1 : code_for_button(id);
}

// Takes a button id, not the meter's mode. Besides clicks, set_relay_work_mode calls it.
void Widget_Control_Power::rb_modes_clicked(int id)
{
    // Keeps the id within the 14 entries of spodes_modes.
    if (id < 0 || id > 13)
        return;
    // The legacy table knows modes 0 to 7 only.
    const ModeText &text = relay_permission_gate() || id >= 8 ? spodes_modes[id] : legacy_modes[id];
    mode_description->setPlainText(tr(text.description));
}

void Widget_Control_Power::set_max_power(int value)
{
    show_clamped_value(power_spins[0], value);
    // Called by hand because a spin box emits valueChanged only when its number changes: reading
    // the number it already holds would otherwise leave the button off.
    update_write_buttons();
}
// value() is a plain number even when the field shows that nothing was read; the write button,
// which depends on holds_value, is what keeps such a number from being sent.
int Widget_Control_Power::max_power() const { return power_spins[0]->value(); }
void Widget_Control_Power::set_period_calc_power(int value)
{
    show_clamped_value(power_spins[1], value);
    update_write_buttons();
}
int Widget_Control_Power::period_calc_power() const { return power_spins[1]->value(); }
void Widget_Control_Power::set_time_for_enable(int value)
{
    show_clamped_value(power_spins[2], value);
    update_write_buttons();
}
int Widget_Control_Power::time_for_enable() const { return power_spins[2]->value(); }

// Defines the setter and getter of one limiter. LIMITER_##name has to equal the limiter's place in
// CONTROL_POWER_LIMITERS, because build_limiter_group stores the spin boxes by that place.
#define CONTROL_POWER_DEFINE(name, signal_name) \
    void Widget_Control_Power::set_##name(int value) \
    { \
        show_clamped_value(limiter_spins[LIMITER_##name], value); \
        update_write_buttons(); \
    } \
    int Widget_Control_Power::name() const \
    { \
        return limiter_spins[LIMITER_##name]->value(); \
    }
CONTROL_POWER_LIMITERS(CONTROL_POWER_DEFINE)
#undef CONTROL_POWER_DEFINE

void Widget_Control_Power::btnWriteMaxPowerClicked()
{
    // Sends the finished command together with the identifier of the write. The cast is exact, as
    // the spin box stops at 65535.
    emit signal_write_data_(write_max_power, power_limiter_command(POWER_LIMITER_MAX_POWER, uint16_t(max_power())));
}

void Widget_Control_Power::btnWritePeriodCalcPowerClicked()
{
    emit signal_write_data_(write_period_calc_power,
                            power_limiter_command(POWER_LIMITER_PERIOD, uint16_t(period_calc_power())));
}

void Widget_Control_Power::btnWriteTimeForEnableClicked()
{
    emit signal_write_data_(write_time_for_enable,
                            power_limiter_command(POWER_LIMITER_TIME_FOR_ENABLE, uint16_t(time_for_enable())));
}

// Marks a limiter as missing, which is shown differently from a field not yet read.
void Widget_Control_Power::set_limiter_missing(int limiter)
{
    // The index comes from the caller, and operator[] on limiter_spins does not check it.
    if (limiter < 0 || limiter >= LIMITER_COUNT)
        return;
    show_missing(limiter_spins[size_t(limiter)]);
    update_write_buttons();
}

void Widget_Control_Power::set_terminal_block_missing()
{
    terminal_block->setCurrentIndex(-1);
    terminal_block_missing_ = true;
    // The combo box may have signalled its change before the flag was set, or not at all if
    // nothing was selected, so the buttons are worked out again.
    update_write_buttons();
}

// findData gives -1 for an option not in the list. That clears the selection, which turns the
// write button off instead of leaving an old option ready to be written.
void Widget_Control_Power::set_terminal_block_mode(int option)
{
    terminal_block->setCurrentIndex(terminal_block->findData(option));
}

int Widget_Control_Power::terminal_block_mode() const
{
    // No selection (the meter reported a pair without an option) is no option at all, so
    // that writing it does not switch the function off.
    return terminal_block->currentIndex() < 0 ? -1 : terminal_block->currentData().toInt();
}

void Widget_Control_Power::set_chain_relay_control(int value)
{
    const int item = chain->findData(value);
    // Unlike the terminal block, a value other than 0 or 1 keeps the current selection.
    if (item >= 0)
        chain->setCurrentIndex(item);
}

// With nothing selected this gives 0, the same as the item without inversion, so the result has
// meaning only while an item is selected. update_write_buttons enables the chain's write button on
// that condition.
int Widget_Control_Power::chain_relay_control() const
{
    return chain->currentData().toInt();
}

// A count of 0 is shown as "0" and so differs from a counter not read, which shows the
// placeholder.
void Widget_Control_Power::set_relay_operation_counter(uint16_t count)
{
    counter->setText(QString::number(count));
}

void Widget_Control_Power::set_scheduler(const SchedulerParams &params)
{
    timers->set_scheduler(params);
}

std::vector<SchedulerParams> Widget_Control_Power::schedulers() const
{
    return timers->schedulers();
}

// sgn_write_shedulers carries no records, so its receiver takes the ones to write from here.
std::vector<SchedulerParams> Widget_Control_Power::changed_schedulers() const
{
    return timers->changed_schedulers();
}
