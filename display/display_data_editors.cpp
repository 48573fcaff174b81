/*
 * Builds group boxes of check boxes, one per OBIS code, in which the user picks the codes for a
 * meter's automatic and manual display lists. DisplayListEditor does the work from a table of
 * codes; four thin subclasses supply the tables and titles, and two container widgets stack an
 * automatic and a manual editor and pass their signals on. Each editor tracks whether it holds a
 * list, read or ticked by the user, and the write button is enabled only while it holds one and
 * writing is allowed. Loading a list from code cuts the boxes' signals first, so that it is not
 * taken for the user's own choice.
 */
#include "display/display_data_editors.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Row order counts: the boxes are laid out in it and the ticked codes are returned in it. The
// context inside each QT_TRANSLATE_NOOP must equal the one given to the constructor, which looks
// the text up at run time. The group is 0 throughout, so asking for group 0 gives the whole
// selection.
const DisplayCodeEntry DisplayDataAutoWgt_1f_table[] = {
    {"0.0.96.1.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "0.0.96.1.0.255  заводской номер ПУ"), 0},
    {"1.0.1.8.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.1.8.0.255  активная энергия, импорт"), 0},
    {"1.0.1.8.1.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.1.8.1.255  активная энергия Т1"), 0},
    {"1.0.1.8.2.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.1.8.2.255  активная энергия Т2"), 0},
    {"1.0.1.8.3.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.1.8.3.255  активная энергия Т3"), 0},
    {"1.0.1.8.4.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.1.8.4.255  активная энергия Т4"), 0},
    {"1.0.11.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.11.7.0.255  ток"), 0},
    {"1.0.1.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.1.7.0.255  активная мощность суммарная"), 0},
    {"1.0.12.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "1.0.12.7.0.255  напряжение фазы"), 0},
    {"0.0.0.9.1.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "0.0.0.9.1.255  время"), 0},
    {"0.0.0.9.2.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "0.0.0.9.2.255  дата"), 0},
};
// Differs from the single-phase table in its voltage rows: one for each of the three phases in
// place of the single one.
const DisplayCodeEntry DisplayDataAutoWgt_3f_table[] = {
    {"0.0.96.1.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "0.0.96.1.0.255  заводской номер ПУ"), 0},
    {"1.0.1.8.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.1.8.0.255  активная энергия, импорт"), 0},
    {"1.0.1.8.1.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.1.8.1.255  активная энергия Т1"), 0},
    {"1.0.1.8.2.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.1.8.2.255  активная энергия Т2"), 0},
    {"1.0.1.8.3.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.1.8.3.255  активная энергия Т3"), 0},
    {"1.0.1.8.4.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.1.8.4.255  активная энергия Т4"), 0},
    {"1.0.11.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.11.7.0.255  ток"), 0},
    {"1.0.1.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.1.7.0.255  активная мощность суммарная"), 0},
    {"1.0.32.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.32.7.0.255  напряжение фазы А"), 0},
    {"1.0.52.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.52.7.0.255  напряжение фазы B"), 0},
    {"1.0.72.7.0.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "1.0.72.7.0.255  напряжение фазы C"), 0},
    {"0.0.0.9.1.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "0.0.0.9.1.255  время"), 0},
    {"0.0.0.9.2.255", QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "0.0.0.9.2.255  дата"), 0},
};
// The last field is the group, used for the gaps between boxes and for fetching a part of the
// selection. Rows of one group must stay together, since a gap is drawn wherever two neighbours
// differ.
const DisplayCodeEntry DisplayDataManualWgt_1f_table[] = {
    {"0.0.96.1.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.96.1.0.255  заводской номер ПУ"), 0},
    {"0.0.0.2.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.0.2.1.255  версия ПО счетчика"), 0},
    {"0.0.0.2.5.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.0.2.5.255  версия конструкции счетчика"), 0},
    {"0.0.96.1.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.96.1.2.255  версия метрологического ПО"), 0},
    {"1.0.1.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.8.0.255  активная энергия, импорт"), 1},
    {"1.0.1.8.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.8.1.255  активная энергия Т1"), 1},
    {"1.0.1.8.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.8.2.255  активная энергия Т2"), 1},
    {"1.0.1.8.3.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.8.3.255  активная энергия Т3"), 1},
    {"1.0.1.8.4.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.8.4.255  активная энергия Т4"), 1},
    {"1.0.2.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.2.8.0.255  активная энергия, экспорт"), 1},
    {"1.0.3.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.3.8.0.255  реактивная энергия, импорт"), 1},
    {"1.0.4.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.4.8.0.255  реактивная энергия, экспорт"), 1},
    {"1.0.11.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.11.7.0.255  ток"), 2},
    {"1.0.12.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.12.7.0.255  напряжение фазы"), 2},
    {"1.0.1.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.7.0.255  активная мощность суммарная"), 2},
    {"1.0.3.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.3.7.0.255  суммарная реактивная мощность"), 2},
    {"1.0.9.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.9.7.0.255  суммарная полная мощность"), 2},
    {"1.0.14.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.14.7.0.255  частота сети"), 2},
    {"1.0.13.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.13.7.0.255  коэффициент мощности"), 2},
    {"0.0.0.9.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.0.9.1.255  время"), 3},
    {"0.0.0.9.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.0.9.2.255  дата"), 3},
    {"0.0.96.5.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.96.5.1.255  отклонения напряжения и частоты"), 4},
    {"0.0.96.5.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.96.5.2.255  провалы напряжения"), 4},
    {"0.0.96.5.3.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "0.0.96.5.3.255  перенапряжения"), 4},
    {"1.0.1.18.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.18.0.255 потребленная активная электроэнергия на конец  расчетного периода суммарно"), 5},
    {"1.0.1.18.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.18.1.255 потребленная активная электроэнергия на конец  расчетного периода по 1 тарифу"), 5},
    {"1.0.1.18.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.18.2.255 потребленная активная электроэнергия на конец  расчетного периода по 2 тарифу"), 5},
    {"1.0.1.18.3.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.18.3.255 потребленная активная электроэнергия на конец  расчетного периода по 3 тарифу"), 5},
    {"1.0.1.18.4.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "1.0.1.18.4.255 потребленная активная электроэнергия на конец  расчетного периода по 4 тарифу"), 5},
};
// The per-phase rows form a group 3 of their own here, which moves the later groups up by one:
// time and date are group 3 in the single-phase table and group 4 in this one. Code that asks for
// a group by number has to know which table it is dealing with.
const DisplayCodeEntry DisplayDataManualWgt_3f_table[] = {
    {"0.0.96.1.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.96.1.0.255  заводской номер ПУ"), 0},
    {"0.0.0.2.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.0.2.1.255  версия ПО счетчика"), 0},
    {"0.0.0.2.5.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.0.2.5.255  версия конструкции счетчика"), 0},
    {"0.0.96.1.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.96.1.2.255  версия метрологического ПО"), 0},
    {"1.0.1.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.8.0.255  активная энергия, импорт"), 1},
    {"1.0.1.8.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.8.1.255  активная энергия Т1"), 1},
    {"1.0.1.8.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.8.2.255  активная энергия Т2"), 1},
    {"1.0.1.8.3.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.8.3.255  активная энергия Т3"), 1},
    {"1.0.1.8.4.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.8.4.255  активная энергия Т4"), 1},
    {"1.0.2.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.2.8.0.255  активная энергия, экспорт"), 1},
    {"1.0.3.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.3.8.0.255  реактивная энергия, импорт"), 1},
    {"1.0.4.8.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.4.8.0.255  реактивная энергия, экспорт"), 1},
    {"1.0.11.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.11.7.0.255  ток"), 2},
    {"1.0.1.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.7.0.255  активная мощность суммарная"), 2},
    {"1.0.3.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.3.7.0.255  суммарная реактивная мощность"), 2},
    {"1.0.9.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.9.7.0.255  суммарная полная мощность"), 2},
    {"1.0.14.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.14.7.0.255  частота сети"), 2},
    {"1.0.13.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.13.7.0.255  коэффициент мощности"), 2},
    {"1.0.31.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.31.7.0.255  ток фазы А"), 3},
    {"1.0.51.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.51.7.0.255  ток фазы В"), 3},
    {"1.0.71.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.71.7.0.255  ток фазы С"), 3},
    {"1.0.32.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.32.7.0.255  напряжение фазы А"), 3},
    {"1.0.52.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.52.7.0.255  напряжение фазы В"), 3},
    {"1.0.72.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.72.7.0.255  напряжение фазы С"), 3},
    {"1.0.21.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.21.7.0.255  активная мощность фазы А"), 3},
    {"1.0.41.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.41.7.0.255  активная мощность фазы В"), 3},
    {"1.0.61.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.61.7.0.255  активная мощность фазы С"), 3},
    {"1.0.23.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.23.7.0.255  реактивная мощность фазы А"), 3},
    {"1.0.43.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.43.7.0.255  реактивная мощность фазы В"), 3},
    {"1.0.63.7.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.63.7.0.255  реактивная мощность фазы С"), 3},
    {"0.0.0.9.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.0.9.1.255  время"), 4},
    {"0.0.0.9.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.0.9.2.255  дата"), 4},
    {"0.0.96.5.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.96.5.1.255  отклонения напряжения и частоты"), 5},
    {"0.0.96.5.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.96.5.2.255  провалы напряжения"), 5},
    {"0.0.96.5.3.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "0.0.96.5.3.255  перенапряжения"), 5},
    {"1.0.1.18.0.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.18.0.255 потребленная активная электроэнергия на конец  расчетного периода суммарно"), 6},
    {"1.0.1.18.1.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.18.1.255 потребленная активная электроэнергия на конец  расчетного периода по 1 тарифу"), 6},
    {"1.0.1.18.2.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.18.2.255 потребленная активная электроэнергия на конец  расчетного периода по 2 тарифу"), 6},
    {"1.0.1.18.3.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.18.3.255 потребленная активная электроэнергия на конец  расчетного периода по 3 тарифу"), 6},
    {"1.0.1.18.4.255", QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "1.0.1.18.4.255 потребленная активная электроэнергия на конец  расчетного периода по 4 тарифу"), 6},
};

// Takes the row count from the array's type at compile time, so a table can grow without a count
// to keep in step. A plain pointer does not compile here.
template <size_t N> constexpr int entries(const DisplayCodeEntry (&)[N])
{
    return int(N);
}

} // namespace

// `context` is the translation context of the title and row texts, and `name` ends the object
// names. `manual` turns on the gaps between groups, and `stretch_buttons` keeps the button row to
// the left. The table is read here and not kept, though its texts and codes are copied into the
// members.
DisplayListEditor::DisplayListEditor(const char *name, const char *context, const char *title,
                                     const DisplayCodeEntry *table, int count, bool manual,
                                     bool stretch_buttons, QWidget *parent)
    : QGroupBox(parent)
{
    // The suffix makes the object names differ between editors: "auto_1f" gives btn_read_auto_1f
    // and btn_write_auto_1f.
    const QString suffix = QString::fromLatin1(name);
    setObjectName(suffix);
    setTitle(QCoreApplication::translate(context, title));

    btn_read = new QPushButton(tr("Считать"), this);
    btn_read->setObjectName(QStringLiteral("btn_read_") + suffix);
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write_") + suffix);
    connect(btn_read, &QPushButton::clicked, this, &DisplayListEditor::btnReadClicked);
    connect(btn_write, &QPushButton::clicked, this, &DisplayListEditor::btnWriteClicked);
    // This text is looked up in the context "SpinBoxReading", not in that of the editor, so its
    // translation has to be there.
    not_read = new QLabel(QCoreApplication::translate("SpinBoxReading", "не прочитано"), this);
    not_read->setObjectName(QStringLiteral("not_read_") + suffix);
    // The buttons stay where they are when the mark goes.
    QSizePolicy keep = not_read->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    not_read->setSizePolicy(keep);

    ch_select_all = new QCheckBox(tr("Выбрать все"), this);
    connect(ch_select_all, &QCheckBox::stateChanged, this,
            &DisplayListEditor::ch_select_all_state_changed);
    // Fills four lists in step: index `i` means the same row in boxes, code_texts, codes and
    // groups. The other methods rely on this, so a row must be added to all four or to none.
    for (int i = 0; i < count; ++i) {
        boxes.append(new QCheckBox(QCoreApplication::translate(context, table[i].text), this));
        // The text form is kept beside the parsed code because set_checked_obises matches by text,
        // while checked_in_group returns the parsed codes.
        code_texts.push_back(QString::fromLatin1(table[i].code));
        codes.push_back(obis_from_string(code_texts.back()));
        groups.push_back(table[i].group);
    }
    // Done once the boxes exist, as it goes through the list of them.
    connect_check_boxes();

    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; font-size: 11pt; } "));
    QFont font = btn_read->font();
    // One font, taken from the read button and set to 10 points, goes to each control, so they do
    // not follow the 11-point size given to the group box.
    font.setPointSize(10);
    btn_read->setFont(font);
    btn_write->setFont(font);
    not_read->setFont(font);
    ch_select_all->setFont(font);
    for (QCheckBox *box : qAsConst(boxes))
        box->setFont(font);

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_read);
    buttons->addWidget(btn_write);
    buttons->addWidget(not_read);
    if (stretch_buttons)
        buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(ch_select_all);
    layout->addSpacing(10);
    for (int i = 0; i < boxes.size(); ++i) {
        // The gap goes above the first row of a new group. In the manual single-phase table rows 0
        // to 3 are group 0, so the first gap comes before row 4. The test for `i > 0` keeps the
        // look back inside the list.
        if (manual && i > 0 && groups[size_t(i)] != groups[size_t(i - 1)])
            layout->addSpacing(20);
        layout->addWidget(boxes[i]);
    }
    // Takes up the spare height below, so the boxes stay together at the top.
    layout->addStretch(1);
    // Nothing has been read yet: the write button starts disabled and the "not read" mark is
    // shown. It needs both widgets, so it comes after they are made.
    set_held(false);
}

// Hands the click on and changes no ticks here; the outcome comes back through set_checked_obises
// or show_not_read.
void DisplayListEditor::btnReadClicked()
{
    emit_read();
}

// The button can be clicked only when a list is held and writing is allowed, so neither is checked
// again here.
void DisplayListEditor::btnWriteClicked()
{
    emit_write();
}

// Copies the state of "select all" to the boxes. Each box that changes then reports itself through
// check_box_state_changed, so one click here can send several change signals. A partly checked
// state is ignored.
void DisplayListEditor::ch_select_all_state_changed(int state)
{
    if (state == Qt::Unchecked)
        set_all_checked(false);
    else if (state == Qt::Checked)
        set_all_checked(true);
}

void DisplayListEditor::check_box_state_changed(int state)
{
    // One slot serves all the boxes and finds the one that changed through sender(). A direct call
    // has no sender and ends at the test below.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box || box == ch_select_all)
        return;
    // The user's own choice is a list to write.
    set_held(true);
    emit_check_box_changed();
    if (state == Qt::Unchecked) {
        // Only "select all" goes off; the other boxes keep their ticks.
        disconnect(ch_select_all, &QCheckBox::stateChanged, this,
                   &DisplayListEditor::ch_select_all_state_changed);
        // With its slot still connected, this would run set_all_checked(false) and clear the other
        // boxes too. The connection is restored right after, so it exists once, as before. If
        // "select all" is already off, nothing changes.
        ch_select_all->setChecked(false);
        connect(ch_select_all, &QCheckBox::stateChanged, this,
                &DisplayListEditor::ch_select_all_state_changed);
    }
}

// Shows a list that comes from code rather than from the user. It replaces the earlier ticks and
// leaves the editor holding the list, even an empty one, since a list with nothing in it is still
// a list that was read.
void DisplayListEditor::set_checked_obises(const QVariantList &list)
{
    // While the boxes are cut off, their ticks do not send check_box_changed. The calls that
    // change ticks have to stay between this and the reconnecting below.
    disconnect_check_boxes();
    clear_checks();
    for (const QVariant &entry : list) {
        // The match is by exact text, so an entry must be written as in the table, for example
        // "1.0.1.8.0.255". An entry without a box is passed over, and a repeated one ticks the
        // same box again to no effect.
        const QString text = entry.toString();
        for (size_t i = 0; i < code_texts.size(); ++i)
            if (code_texts[i] == text)
                boxes[int(i)]->setChecked(true);
    }
    // An editor without boxes does not count as fully selected.
    bool all = !boxes.isEmpty();
    for (QCheckBox *box : qAsConst(boxes))
        all = all && box->isChecked();
    // The slot of "select all" is still connected and runs set_all_checked(true), but the boxes
    // are all ticked by then, so nothing more changes.
    if (all)
        ch_select_all->setChecked(true);
    // Reconnects only after "select all" is settled, so that none of the changes above reaches
    // check_box_state_changed.
    connect_check_boxes();
    set_held(true);
}

void DisplayListEditor::show_not_read()
{
    // The boxes are still connected here, so clearing a ticked one runs check_box_state_changed,
    // which marks a list as held. That is why set_held(false) has to come second: in the other
    // order the mark would vanish again and the write button could come back on.
    clear_checks();
    set_held(false);
}

// The one place that changes `held`, so the button and the mark follow it together. The mark is
// visible exactly when no list is held, and the button also needs write_allowed: a list read while
// writing is not allowed hides the mark but leaves the button off.
void DisplayListEditor::set_held(bool holds)
{
    held = holds;
    btn_write->setEnabled(write_allowed && held);
    not_read->setVisible(!held);
}

void DisplayListEditor::clear_checks()
{
    // If "select all" was ticked, its slot already clears the boxes from here and the loop finds
    // them empty. If it was off, this line does nothing and the loop does the work.
    ch_select_all->setChecked(false);
    for (QCheckBox *box : qAsConst(boxes))
        box->setChecked(false);
}

// Goes through setChecked, so a box that changes sends its signal while one already in the wanted
// state stays silent. "Select all" itself is not touched.
void DisplayListEditor::set_all_checked(bool checked)
{
    for (QCheckBox *box : qAsConst(boxes))
        box->setChecked(checked);
}

// Reading does not depend on a list being held, so the button simply follows the flag.
void DisplayListEditor::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}

void DisplayListEditor::set_write_enabled(bool enabled)
{
    // The permission is remembered on its own because `held` may change later, and set_held then
    // needs it to decide about the button. Allowing writing before a list is there leaves the
    // button off until one is.
    write_allowed = enabled;
    btn_write->setEnabled(write_allowed && held);
    // The boxes follow the write permission, not `held`: with nothing read the user can still tick
    // a list of their own, and that makes it one to write.
    set_checks_enabled(enabled);
}

// Locks or frees the boxes and "select all" without changing their ticks, so a list that was read
// stays visible while it cannot be edited.
void DisplayListEditor::set_checks_enabled(bool enabled)
{
    ch_select_all->setEnabled(enabled);
    for (QCheckBox *box : qAsConst(boxes))
        box->setEnabled(enabled);
}

// Pairs with disconnect_check_boxes. Qt::UniqueConnection refuses a second identical connection,
// so calling this twice does not make the slot run twice per change.
void DisplayListEditor::connect_check_boxes()
{
    for (QCheckBox *box : qAsConst(boxes))
        connect(box, &QCheckBox::stateChanged, this, &DisplayListEditor::check_box_state_changed,
                Qt::UniqueConnection);
}

// Cuts the link from the boxes to check_box_state_changed and nothing else; "select all" keeps its
// own slot. Each use needs a connect_check_boxes afterwards, or the user's ticks would no longer
// be noticed.
void DisplayListEditor::disconnect_check_boxes()
{
    for (QCheckBox *box : qAsConst(boxes))
        disconnect(box, &QCheckBox::stateChanged, this, &DisplayListEditor::check_box_state_changed);
}

// A negative `group` means all groups. The codes come in table order, whatever order they were
// ticked in or read in. With the first two energy rows of the manual single-phase table ticked,
// group 1 gives those two codes and group 0 none of them. An empty result means that nothing is
// ticked there.
std::vector<OBIS> DisplayListEditor::checked_in_group(int group) const
{
    std::vector<OBIS> out;
    for (int i = 0; i < boxes.size(); ++i)
        if ((group < 0 || groups[size_t(i)] == group) && boxes[i]->isChecked())
            out.push_back(codes[size_t(i)]);
    return out;
}

// The automatic lists pass `false` for `manual`, so their boxes follow one another without gaps.
// The title is marked for translation here and translated in the base constructor, under the same
// context.
DisplayDataAutoWgt_1f::DisplayDataAutoWgt_1f(QWidget *parent)
    : DisplayListEditor("auto_1f", "DisplayDataAutoWgt_1f",
                        QT_TRANSLATE_NOOP("DisplayDataAutoWgt_1f", "Дисплей автопереключение"),
                        DisplayDataAutoWgt_1f_table, entries(DisplayDataAutoWgt_1f_table), false, true,
                        parent)
{
}

// Passes `false` as the second flag, so the button row gets no stretch at its end, unlike in the
// single-phase editor.
DisplayDataAutoWgt_3f::DisplayDataAutoWgt_3f(QWidget *parent)
    : DisplayListEditor("auto_3f", "DisplayDataAutoWgt_3f",
                        QT_TRANSLATE_NOOP("DisplayDataAutoWgt_3f", "Дисплей автопереключение"),
                        DisplayDataAutoWgt_3f_table, entries(DisplayDataAutoWgt_3f_table), false, false,
                        parent)
{
}

// Passes `true` for `manual`, so a change of group in the table shows as a gap.
DisplayDataManualWgt_1f::DisplayDataManualWgt_1f(QWidget *parent)
    : DisplayListEditor("manual_1f", "DisplayDataManualWgt_1f",
                        QT_TRANSLATE_NOOP("DisplayDataManualWgt_1f", "Дисплей вручную"),
                        DisplayDataManualWgt_1f_table, entries(DisplayDataManualWgt_1f_table), true, true,
                        parent)
{
}

// Has the group gaps of the other manual editor, but no stretch in the button row.
DisplayDataManualWgt_3f::DisplayDataManualWgt_3f(QWidget *parent)
    : DisplayListEditor("manual_3f", "DisplayDataManualWgt_3f",
                        QT_TRANSLATE_NOOP("DisplayDataManualWgt_3f", "Дисплей вручную"),
                        DisplayDataManualWgt_3f_table, entries(DisplayDataManualWgt_3f_table), true, false,
                        parent)
{
}

namespace {

// A template because the signals are named through the concrete classes; any three types with
// these signal names fit. It connects signal to signal, so the container sends on what its editors
// send and outside code needs to connect to the container alone.
template <class Container, class Auto, class Manual>
void wire_container(Container *c, Auto *a, Manual *m)
{
    QObject::connect(a, &Auto::read_display_auto, c, &Container::read_display_auto);
    QObject::connect(a, &Auto::write_display_auto, c, &Container::write_display_auto);
    // Both editors feed the same check_box_changed of the container, so a receiver cannot tell
    // from the signal which list was changed.
    QObject::connect(a, &Auto::check_box_changed, c, &Container::check_box_changed);
    QObject::connect(m, &Manual::read_display_manual, c, &Container::read_display_manual);
    QObject::connect(m, &Manual::write_display_manual, c, &Container::write_display_manual);
    QObject::connect(m, &Manual::check_box_changed, c, &Container::check_box_changed);
    // One list above the other: side by side, with the presets panel, they are wider than the
    // window.
    auto *layout = new QVBoxLayout(c);
    // The order of these two calls puts the automatic list on top.
    layout->addWidget(a);
    layout->addWidget(m);
}

} // namespace

// The editors are created with this widget as parent, so Qt deletes them with it. They must exist
// before wire_container runs, which the initialiser list ensures.
MainWidgetDisplayData_1f::MainWidgetDisplayData_1f(QWidget *parent)
    : QWidget(parent), auto_wgt(new DisplayDataAutoWgt_1f(this)),
      manual_wgt(new DisplayDataManualWgt_1f(this))
{
    wire_container(this, auto_wgt, manual_wgt);
}

// Both editors get the same flag, so reading is switched for the two lists together.
void MainWidgetDisplayData_1f::set_read_enabled(bool enabled)
{
    auto_wgt->set_read_enabled(enabled);
    manual_wgt->set_read_enabled(enabled);
}

// Each editor combines the flag with its own held state, so after enabling, one write button may
// be on and the other still off.
void MainWidgetDisplayData_1f::set_write_enabled(bool enabled)
{
    auto_wgt->set_write_enabled(enabled);
    manual_wgt->set_write_enabled(enabled);
}

// Built like the single-phase container, but with the three-phase editors and therefore their
// tables and group numbers.
MainWidgetDisplayData_3f::MainWidgetDisplayData_3f(QWidget *parent)
    : QWidget(parent), auto_wgt(new DisplayDataAutoWgt_3f(this)),
      manual_wgt(new DisplayDataManualWgt_3f(this))
{
    wire_container(this, auto_wgt, manual_wgt);
}

void MainWidgetDisplayData_3f::set_read_enabled(bool enabled)
{
    auto_wgt->set_read_enabled(enabled);
    manual_wgt->set_read_enabled(enabled);
}

// Locks or frees the boxes in both editors as well as the write buttons.
void MainWidgetDisplayData_3f::set_write_enabled(bool enabled)
{
    auto_wgt->set_write_enabled(enabled);
    manual_wgt->set_write_enabled(enabled);
}
