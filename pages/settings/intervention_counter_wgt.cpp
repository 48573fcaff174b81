/*
 * Shows four groups of event counters as read-only text, with one reset button per group. The
 * public setters, stamped out by a macro, pass a group index to shared private helpers, which
 * format the number and write it into that group's field. A reset button needs two flags: the
 * widget-wide reset_enabled and the group's resettable, which a time of the last event raises and
 * clear_read_values drops. A read therefore calls clear_read_values first and the setters after
 * it. A click on reset only emits a signal; the fields keep their text until a setter or a clear
 * changes them.
 */
#include "pages/settings/intervention_counter_wgt.h"

#include "pages/settings/form_style.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const uint32_t MINUTE = 60;
const uint32_t HOUR = 3600;
const uint32_t DAY = 86400;

// Pads to at least two digits: 7 gives "07", while a longer number is not cut.
QString two_digits(uint32_t n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A free function has no tr(), so the class name is passed as the context and the text is looked
// up with the class's own. 125 s gives 2 minutes and 05 seconds.
QString minutes_seconds(uint32_t s)
{
    return QCoreApplication::translate("InterventionCounterWgt", "%1 мин, %2 сек")
        .arg(s / MINUTE)
        .arg(two_digits(s % MINUTE));
}

// Whole days are taken out of the hours and the minutes are dropped: 90000 s is 1 day, and its 25
// hours % 24 leave 1 hour.
QString days_hours(uint32_t s)
{
    return QCoreApplication::translate("InterventionCounterWgt", "%1 дн, %2 ч")
        .arg(s / DAY)
        .arg((s / HOUR) % 24);
}
} // namespace

// The limits are tested from the smallest up, so each return relies on the tests before it: 3700 s
// passes the first two and gives 1 hour and 61 % 60 = "01" minutes.
QString InterventionCounterWgt::short_duration_text(uint32_t s)
{
    if (s < MINUTE)
        return tr("%1 сек").arg(two_digits(s));
    if (s < HOUR)
        return minutes_seconds(s);
    if (s < DAY)
        return tr("%1 ч, %2 мин").arg(s / HOUR).arg(two_digits((s / MINUTE) % 60));
    return days_hours(s); // the time of day would wrap at midnight
}

// Differs from the short text only in padding: 5 s stays "5" instead of "05", and 3700 s ends in
// "1" minute instead of "01".
QString InterventionCounterWgt::long_duration_text(uint32_t s)
{
    if (s < MINUTE)
        return tr("%1 сек").arg(s);
    if (s < HOUR)
        return minutes_seconds(s);
    if (s < DAY)
        return tr("%1 ч, %2 мин").arg(s / HOUR).arg((s / MINUTE) % 60);
    return days_hours(s);
}

InterventionCounterWgt::InterventionCounterWgt(QWidget *parent) : QWidget(parent)
{
    // This table, resets and names are indexed by Kind, so a new kind needs an entry in each of
    // them, in the order of the enum.
    const QString titles[KIND_COUNT]
        = {tr("Вскрытие крышки клеммника"), tr("Вскрытие корпуса"), tr("Воздействие магнитного поля"),
           tr("Воздействие радиочастотного поля")};
    const QString common_captions[4] = {tr("Количество событий"), tr("Длительность последнего события"),
                                        tr("Суммарная длительность событий"), tr("Время последнего события")};
    const QString radio_captions[4] = {tr("Количество срабатываний датчика радиочастотного поля"),
                                       tr("Длительность последнего воздействия радиочастотного поля"),
                                       tr("Суммарная длительность воздействия радиочастотного поля"),
                                       tr("Время последнего воздействия радиочастотного поля")};
    using Signal = void (InterventionCounterWgt::*)();
    const Signal resets[KIND_COUNT] = {&InterventionCounterWgt::ResetCounterOpeningTerminalBlockCoverClicked,
                                       &InterventionCounterWgt::ResetCounterOpeningMeterBoxClicked,
                                       &InterventionCounterWgt::ResetCounterMagFieldsClicked,
                                       &InterventionCounterWgt::ResetCounterRadioFreqFieldsClicked};
    const char *names[KIND_COUNT] = {"terminal_block_cover", "meter_box", "mag_fields", "radio_freq_fields"};

    auto *column = new QVBoxLayout;
    column->addWidget(make_title_label(tr("Счетчики вмешательств"), this));
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        Group &g = groups[kind];
        const QString name = QString::fromLatin1(names[kind]);
        g.box = new QGroupBox(titles[kind], this);
        g.box->setObjectName(QStringLiteral("group_") + name);
        auto *grid = new QGridLayout(g.box);
        // Pointers to the group's members let the row loop store each new field in its place;
        // their order must match line_names and the captions.
        QLineEdit **lines[4] = {&g.count, &g.last_duration, &g.total_duration, &g.last_time};
        const char *line_names[4] = {"_count", "_last_duration", "_total_duration", "_last_time"};
        const QString *captions = kind == RADIO_FREQ_FIELDS ? radio_captions : common_captions;
        for (int row = 0; row < 4; ++row) {
            auto *line = new QLineEdit(g.box);
            line->setReadOnly(true);
            line->setObjectName(name + QString::fromLatin1(line_names[row]));
            *lines[row] = line;
            grid->addWidget(new QLabel(captions[row], g.box), row, 0);
            grid->addWidget(line, row, 1);
        }
        g.count->setMinimumWidth(g.count->sizeHint().width() + 30);
        g.reset = new QPushButton(tr("Сбросить"), g.box);
        g.reset->setObjectName(name + QStringLiteral("_reset"));
        connect(g.reset, &QPushButton::clicked, this, resets[kind]);
        grid->addWidget(g.reset, 3, 2);
        // Column 3 holds nothing and takes the spare width, which keeps the fields and the button
        // together on the left.
        grid->setColumnStretch(3, 1);
        column->addWidget(g.box);
    }
    column->addStretch();
    // Stays hidden until a version of 8.0 or later, or set_radio_freq_fields_visible, shows it.
    groups[RADIO_FREQ_FIELDS].box->hide();
    // Has to follow the loop, because it touches the reset button of every group. No group is
    // resettable yet, so the buttons start disabled.
    update_reset_buttons();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addStretch();
}

void InterventionCounterWgt::set_count(Kind kind, uint32_t count)
{
    groups[kind].count->setText(QString::number(count));
}

void InterventionCounterWgt::set_last_duration(Kind kind, uint32_t seconds)
{
    groups[kind].last_duration->setText(short_duration_text(seconds));
}

void InterventionCounterWgt::set_total_duration(Kind kind, uint32_t seconds)
{
    groups[kind].total_duration->setText(long_duration_text(seconds));
}

void InterventionCounterWgt::set_last_time(Kind kind, uint32_t seconds_since_1970)
{
    // Zero would print as a date in 1970, so the field is emptied instead. The value still counts
    // as an answer, so the group becomes resettable.
    if (seconds_since_1970 == 0) {
        clear_last_time(kind);
        mark_resettable(kind);
        return;
    }
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds_since_1970, Qt::UTC).toLocalTime();
    groups[kind].last_time->setText(t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    mark_resettable(kind);
}

void InterventionCounterWgt::mark_resettable(Kind kind)
{
    groups[kind].resettable = true;
    update_reset_buttons();
}

// The reset is a method of the group's time of the last event: only an object the meter has
// just answered for can take it.
void InterventionCounterWgt::update_reset_buttons()
{
    for (const Group &g : groups)
        g.reset->setEnabled(reset_enabled && g.resettable);
}

// Leaves resettable as it was, so emptying the field does not by itself switch the reset button
// off.
void InterventionCounterWgt::clear_last_time(Kind kind)
{
    groups[kind].last_time->clear();
}

#define INTERVENTION_GROUP_SETTERS(prefix, kind) \
    void InterventionCounterWgt::set_##prefix##_event_count(uint32_t v) \
    { \
        set_count(kind, v); \
    } \
    void InterventionCounterWgt::set_##prefix##_duration_last_event(uint32_t v) \
    { \
        set_last_duration(kind, v); \
    } \
    void InterventionCounterWgt::set_##prefix##_total_time_events(uint32_t v) \
    { \
        set_total_duration(kind, v); \
    } \
    void InterventionCounterWgt::set_##prefix##_time_last_event(uint32_t v) \
    { \
        set_last_time(kind, v); \
    } \
    void InterventionCounterWgt::clear_##prefix##_time_last_event() \
    { \
        clear_last_time(kind); \
    }

INTERVENTION_GROUP_SETTERS(terminal_block_cover, TERMINAL_BLOCK_COVER)
INTERVENTION_GROUP_SETTERS(meter_box, METER_BOX)
INTERVENTION_GROUP_SETTERS(mag_fields, MAG_FIELDS)
INTERVENTION_GROUP_SETTERS(radio_freq_fields, RADIO_FREQ_FIELDS)
#undef INTERVENTION_GROUP_SETTERS

void InterventionCounterWgt::clear_read_values()
{
    const QString not_read = QCoreApplication::translate("SpinBoxReading", "не прочитано");
    for (Group &g : groups) {
        for (QLineEdit *line : {g.count, g.last_duration, g.total_duration, g.last_time}) {
            line->clear();
            // A placeholder shows only while the text is empty, so the next setter hides it
            // without having to remove it.
            line->setPlaceholderText(not_read);
        }
        g.resettable = false;
    }
    update_reset_buttons();
}

void InterventionCounterWgt::set_reset_enabled(bool enabled)
{
    reset_enabled = enabled;
    update_reset_buttons();
}

void InterventionCounterWgt::set_version_communication_soft_raw(QByteArray ver)
{
    const QList<QByteArray> parts = ver.split('.');
    if (parts.size() >= 4) {
        version.major = int16_t(parts.at(2).toInt());
        version.minor = int16_t(parts.at(3).toInt());
    }
    groups[RADIO_FREQ_FIELDS].box->setVisible(version.is_at_least(8, 0));
}

void InterventionCounterWgt::set_radio_freq_fields_visible(bool visible)
{
    groups[RADIO_FREQ_FIELDS].box->setVisible(visible);
}
