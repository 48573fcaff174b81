// What every page of the main window shows before anything is read: in English no Russian
// text is left (captions, labels, headers, buttons, tabs, choices), in Russian no English one,
// Qt's own dialogs and buttons included; and at 1600 × 1000 no page asks for more room than the
// window gives and no caption, not-read or out-of-range text is cut, in either language.

#include "app/dialog_disconnect.h"
#include "app/dialog_error_length_pass.h"
#include "app/dialog_error_pass.h"
#include "app/dialog_error_service_pass.h"
#include "app/dialog_error_sn.h"
#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/settings_wgt.h"
#include "app/translation.h"
#include "common/background_job.h"
#include "common/prompt.h"
#include "common/request_error_box.h"
#include "common/spin_box_reading.h"
#include "connection/connection_meter_params.h"
#include "display/main_widget_display_data_wgt.h"
#include "dlms/error_texts.h"
#include "journals/event_code_tables.h"
#include "journals/event_texts.h"
#include "journals/spodes_event_log_model.h"
#include "journals/widget_log_event.h"
#include "modules/external_modules_wgt.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/dialog_change_high_pass.h"
#include "pages/settings/dialog_change_low_pass.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "tariffs/season_dialogs.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tariffs/widget_tarifs.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <limits>

namespace {
bool has_cyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    return false;
}

QString name_of(const QWidget *w)
{
    QStringList path;
    for (const QObject *o = w; o; o = o->parent()) {
        const QString n = o->objectName();
        path.prepend(QString::fromLatin1(o->metaObject()->className()) + (n.isEmpty() ? QString() : "#" + n));
        if (qobject_cast<const QMainWindow *>(o))
            break;
    }
    // The last few names are enough to find the widget.
    return path.mid(qMax(0, path.size() - 3)).join('/');
}

using Foreign = bool (*)(const QString &);

// Headers, and the cells unless only the headers are the program's.
void check_model(const QAbstractItemModel *m, const QString &where, QStringList &found,
                 Foreign foreign = has_cyrillic, bool headers_only = false)
{
    if (!m)
        return;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString h = m->headerData(c, Qt::Horizontal).toString();
        if (foreign(h))
            found << where + " header: " + h;
    }
    if (headers_only)
        return;
    for (int r = 0; r < qMin(m->rowCount(), 64); ++r) {
        const QString h = m->headerData(r, Qt::Vertical).toString();
        if (foreign(h))
            found << where + " row header: " + h;
        for (int c = 0; c < qMin(m->columnCount(), 64); ++c) {
            const QString t = m->index(r, c).data().toString();
            if (foreign(t))
                found << where + " cell: " + t;
        }
    }
}

// The texts of another language that every widget under root shows or can show (hidden pages
// included). In a file dialog the files, folders and paths are the user's, not texts.
QStringList foreign_texts(QWidget &root, Foreign foreign)
{
    QStringList found;
    auto note = [&found, foreign](const QWidget *w, const QString &what, const QString &text) {
        if (foreign(text))
            found << name_of(w) + " " + what + ": " + text;
    };
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *w : widgets) {
        const bool files = qobject_cast<QFileDialog *>(w->window());
        if (w->isWindow())
            note(w, "title", w->windowTitle());
        note(w, "tool tip", w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            note(w, "label", l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            note(w, "button", b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            note(w, "group", g->title());
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                note(w, "tab", t->tabText(i));
        if (auto *c = qobject_cast<QComboBox *>(w))
            if (!files || c->objectName() != QLatin1String("lookInCombo"))
                for (int i = 0; i < c->count(); ++i)
                    note(w, "choice", c->itemText(i));
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (!files)
                note(w, "field", e->text());
            note(w, "placeholder", e->placeholderText());
        }
        if (auto *b = qobject_cast<QAbstractSpinBox *>(w))
            note(w, "box", b->text());
        if (auto *bar = qobject_cast<QStatusBar *>(w))
            note(w, "message", bar->currentMessage());
        if (auto *e = qobject_cast<QTextEdit *>(w))
            note(w, "text", e->toPlainText());
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            note(w, "text", e->toPlainText());
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            if (!qobject_cast<QComboBox *>(w->parentWidget()))
                check_model(v->model(), name_of(w), found, foreign, files);
    }
    found.removeDuplicates();
    return found;
}

QStringList russian_texts(QWidget &root)
{
    return foreign_texts(root, has_cyrillic);
}

// What stays Latin in the Russian mode, as whole words: names of products, programs and chips;
// of interfaces, networks, protocols and their settings; units, quantities and phase letters;
// key names, Qt's own "OK" (its Russian translation keeps it) and file patterns.
const QStringList latin_kept = {
    // products, programs, chips, formats
    "Lumo", "Lumov5", "Vavoz4", "Talmir", "Talmirfix", "Tavro4", "MC", "Nuvoton", "Rarer", "MS", "Excel",
    "xls", "xlsx", "PDF", "pdf", "json", "FTDI",
    // interfaces, networks, protocols
    "RS-485", "RS485", "USB", "COM", "TCP", "IP", "https", "SIM", "SIM1", "SIM2", "APN", "GSM", "LTE",
    "NB-IoT", "2G", "4G", "Wi-Fi", "Ethernet", "DHCP", "SSID", "PAP", "CHAP", "IMEI", "ICCID", "RSSI",
    "SNR", "UL", "DPBSK_\\d+", "Push", "Push1", "ASDU", "ioa", "KEK", "OBIS", "gmt",
    // units, quantities, phases
    "U", "I", "A", "B", "C", "AB", "BC", "AC", "CA", "K2", "tg", "cos", "f", "Pmax", "A\\+", "A-", "R\\+",
    "R-",
    // keys, Qt's buttons, the test's serial port
    "CTRL\\+[A-Z]", "OK", "ttyTEST0", "S1",
};

// Whole texts that the program shows in Latin by design: the standard's key names, network
// settings, serial parity names and the plug-in module kinds.
const QStringList latin_by_design = {
    "Block Cipher Key", "Authenticate Key", "IP:", "Gateway:", "Mask:", "Port:", "NoParity",
    "EvenParity", "OddParity", "SpaceParity", "MarkParity", "NONE", "AUTO", "MODULE_TALMIR_KEV_2G4G",
    "NB_IoT_Lumo", "2G_Lumo", "2G_NB_IoT", "4G/2G_Lumo",
};

bool has_latin(const QString &text)
{
    // A host name is an address, not a text.
    static const QRegularExpression host(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
    if (latin_by_design.contains(text) || host.match(text).hasMatch())
        return false;
    // A Latin letter inside a Russian word reads the same and is a typo all the same.
    static const QRegularExpression mixed(QStringLiteral("[A-Za-z][\\x{0400}-\\x{04FF}]|[\\x{0400}-\\x{04FF}][A-Za-z]"));
    if (mixed.match(text).hasMatch())
        return true;
    static const QRegularExpression kept(QStringLiteral("\\*\\.[A-Za-z0-9]+|(?<![A-Za-z0-9_])(?:%1)(?![A-Za-z0-9_])")
                                             .arg(latin_kept.join('|')));
    QString rest = text;
    rest.remove(kept);
    for (const QChar c : rest)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

QStringList latin_texts(QWidget &root)
{
    return foreign_texts(root, has_latin);
}


// The system's locale for a while: dates and numbers of Qt's widgets follow it.
struct ScopedLocale
{
    QLocale previous;
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(previous); }
};

// Shows each page of the window in turn: every stacked page, every tab of every tab widget,
// every page of the settings page. visit is called with a name once each is in front.
void walk_pages(MainWindow &w, const std::function<void(const QString &, QWidget *)> &visit)
{
    QStackedWidget *stack = w.pages();
    for (int p = 0; p < stack->count(); ++p) {
        stack->setCurrentIndex(p);
        QWidget *page = stack->widget(p);
        QList<QTabWidget *> tabs = page->findChildren<QTabWidget *>();
        if (auto *t = qobject_cast<QTabWidget *>(page))
            tabs.prepend(t);
        if (tabs.isEmpty())
            visit(QStringLiteral("page%1").arg(p), page);
        for (QTabWidget *t : tabs)
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                if (t->widget(i) == w.settings_page()) {
                    QStackedWidget *sub = w.settings_page()->pages();
                    for (int s = 0; s < sub->count(); ++s) {
                        sub->setCurrentIndex(s);
                        visit(QStringLiteral("page%1_settings%2").arg(p).arg(s), sub->widget(s));
                    }
                    continue;
                }
                visit(QStringLiteral("page%1_%2_tab%3").arg(p).arg(t->objectName()).arg(i), t->widget(i));
                // The journal page's choices: one journal, all apart, all merged with the
                // column hider.
                if (auto *journals = t->widget(i)->findChild<QComboBox *>(QStringLiteral("combo_log_event")))
                    for (int j = 0; j < journals->count(); ++j) {
                        journals->setCurrentIndex(j);
                        visit(QStringLiteral("page%1_%2_tab%3_journal%4")
                                  .arg(p)
                                  .arg(t->objectName())
                                  .arg(i)
                                  .arg(j),
                              t->widget(i));
                    }
            }
    }
}

// Problems of the layout of what is in front: a page asking for more room than it has, a
// caption narrower than its text.
QStringList layout_faults(MainWindow &w, const QString &where, QWidget *page)
{
    QStringList faults;
    // What the page would have in a window of 1600 × 1000, had nothing made the window grow.
    const QSize grown = w.size() - QSize(1600, 1000);
    const QSize area = w.pages()->size() - grown;
    for (QWidget *p : {w.pages()->currentWidget(), page}) {
        // A page may scroll down, never sideways.
        bool scrolls = false;
        for (QWidget *up = p; up && up != w.pages(); up = up->parentWidget())
            scrolls = scrolls || qobject_cast<QScrollArea *>(up);
        const QPoint at = p->mapTo(w.pages(), QPoint(0, 0));
        const QSize room(area.width() - at.x(), scrolls ? QWIDGETSIZE_MAX : area.height() - at.y());
        const QSize need = p->minimumSizeHint().expandedTo(p->minimumSize());
        if (need.width() > room.width() || need.height() > room.height())
            faults << QStringLiteral("%1: %2 needs %3×%4, has %5×%6")
                          .arg(where, name_of(p))
                          .arg(need.width())
                          .arg(need.height())
                          .arg(room.width())
                          .arg(room.height());
    }
    auto cut = [&](const QWidget *widget, const QString &text, int has, int needs) {
        if (needs > has)
            faults << QStringLiteral("%1: %2 \"%3\" is cut (%4 of %5)")
                          .arg(where, name_of(widget), text)
                          .arg(has)
                          .arg(needs);
    };
    // Read-only fields hold captions here (nothing was read), buttons and boxes their texts.
    for (QLineEdit *e : page->findChildren<QLineEdit *>()) {
        // A spin box's own field: the box's size hint below measures its text.
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            continue;
        if (e->isVisible() && e->isReadOnly() && !e->text().isEmpty())
            cut(e, e->text(), e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8);
        // An empty field may say that it was not read.
        if (e->isVisible() && e->text().isEmpty() && !e->placeholderText().isEmpty())
            cut(e, e->placeholderText(), e->width(), e->fontMetrics().horizontalAdvance(e->placeholderText()) + 8);
    }
    for (QComboBox *c : page->findChildren<QComboBox *>())
        if (c->isVisible() && c->currentIndex() < 0 && !c->placeholderText().isEmpty()) {
            // The text is drawn in the box's field, beside the arrow; its ink must fit.
            QStyleOptionComboBox option;
            option.initFrom(c);
            option.editable = c->isEditable();
            option.frame = c->hasFrame();
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
            cut(c, c->placeholderText(), field.width(), c->fontMetrics().boundingRect(c->placeholderText()).width());
        }
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty() && !qobject_cast<QTabBar *>(b->parentWidget()))
            cut(b, b->text(), b->width() + 1, b->sizeHint().width());
    for (QAbstractSpinBox *b : page->findChildren<QAbstractSpinBox *>())
        if (b->isVisible())
            cut(b, b->text(), b->width() + 1, b->sizeHint().width());
    for (QLabel *l : page->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        if (l->wordWrap())
            cut(l, l->text(), l->height() + 1, l->heightForWidth(l->width()));
        else
            cut(l, l->text(), l->width() + 1, l->sizeHint().width());
    }
    // The journal tables' column titles, with the sort arrow beside them, and the IEC 104
    // dead-band table's.
    for (QTableView *t : page->findChildren<QTableView *>()) {
        QHeaderView *h = t->horizontalHeader();
        if (!t->isVisible() || !t->model()
            || !(qobject_cast<widget_log_event *>(page) || t->objectName() == QLatin1String("apertures")))
            continue;
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c))
                cut(t, t->model()->headerData(c, Qt::Horizontal).toString(), h->sectionSize(c),
                    h->sectionSizeHint(c));
    }
    return faults;
}

void remove_translations()
{
    for (QTranslator *t : qApp->findChildren<QTranslator *>())
        qApp->removeTranslator(t);
}

// Takes the translations away when a test ends, also when a check failed and returned early,
// so that no test meets the language of the one before.
struct TranslationsRemovedAtEnd
{
    ~TranslationsRemovedAtEnd() { remove_translations(); }
};

// Meter contexts that change what the pages offer (groups by version, pages by phase, the
// tariff page's caption over another maker's active calendar).
struct MeterContext
{
    const char *name;
    Version_Communication_Soft version;
    Meter_type phase;
    bool foreign_tariffs = false;
};
const MeterContext contexts[] = {
    {"none", {0, 0}, Meter_type(0)},
    {"5.8 single-phase", {5, 8}, Meter_type(49)},
    {"6.4 three-phase", {6, 4}, Meter_type(51)},
    {"7.6 three-phase", {7, 6}, Meter_type(51)},
    {"another maker's tariffs", {7, 6}, Meter_type(51), true},
};

void apply(MainWindow &w, const MeterContext &c)
{
    w.settings_page()->set_version_communication_soft(c.version);
    w.settings_page()->type_phase_meter_determined(c.phase);
    if (c.foreign_tariffs)
        w.findChild<widget_tarifs *>()->set_meter_detected(false);
}

// Every group of the settings page as a read that has just begun shows it: nothing read.
void show_nothing_read(widget_meter_settings &s)
{
    s.pulse_outputs_page()->clear_first_value();
    s.pulse_outputs_page()->clear_second_value();
    s.lumo_page()->clear_read_values();
    s.control_power_page()->clear_read_values();
    s.display_page()->show_not_read();
    s.modules_page()->clear_read_values();
    s.power_profile_page()->clear_read_values();
    s.send_events_page()->clear_read_values();
    s.billing_day_page()->clear_read_values();
    s.spodes_params_page()->clear_read_values();
    s.passport_page()->clear_read_values();
    s.date_time_page()->clear_read_values();
    s.differential_current_page()->clear_read_values();
    s.tamper_counters_page()->clear_read_values();
    s.push_page()->clear_read_values();
    s.encryption_page()->clear_read_values();
    s.iec104_page()->clear_read_values();
}

// The boxes that show the meter's value unclamped, each with the widest value its answer can
// carry, all outside their ranges.
void show_out_of_range(widget_meter_settings &s)
{
    s.time_correction_page()->set_correction(std::numeric_limits<int32_t>::min());
    ElectricityQualityIndicatorsWidget *quality = s.power_quality_page();
    quality->set_matched_voltage(65535);
    quality->set_power_interrupt_threshold(65535);
    quality->set_overvoltage_threshold(65535);
    quality->set_low_voltage_threshold(65535);
    quality->set_nonsymmetry_threshold(65535);
    quality->set_over_tg_threshold(-std::numeric_limits<float>::max());
    s.lumo_page()->set_period_switch_near_connection(65535);
}

// What a read shows: nothing yet, all marked not read, all out of range.
enum class Shown { fresh, not_read, out_of_range };

void show(MainWindow &w, Shown shown)
{
    show_nothing_read(*w.settings_page());
    if (shown == Shown::out_of_range)
        show_out_of_range(*w.settings_page());
}

// Every dialog that opens while it lives, shown for real (the Qt boxes in place of the prompt):
// what it says in another language is kept, look sees it, and it is closed once the event loop
// has shown it, as the user's Escape would close it.
class DialogCatcher : public QObject
{
public:
    explicit DialogCatcher(Foreign foreign) : foreign(foreign), previous(set_prompt(nullptr))
    {
        qApp->installEventFilter(this);
    }
    ~DialogCatcher() override
    {
        qApp->removeEventFilter(this);
        set_prompt(previous);
    }
    DialogCatcher(const DialogCatcher &) = delete;
    DialogCatcher &operator=(const DialogCatcher &) = delete;

    QStringList found;
    QStringList shown; // class names, in order
    std::function<void(QDialog &)> look;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *d = qobject_cast<QDialog *>(o);
        if (e->type() == QEvent::Show && d && d->isWindow() && !d->property("caught").toBool()) {
            d->setProperty("caught", true);
            shown << QString::fromLatin1(d->metaObject()->className());
            found << foreign_texts(*d, foreign);
            if (look)
                look(*d);
            QTimer::singleShot(0, d, [d] { d->done(QDialog::Rejected); });
        }
        return false;
    }

private:
    Foreign foreign;
    Prompt *previous;
};

// The tariff editor's season dialog and each box it leads to (a field left empty, a start date
// that exists, a day profile that does not), each as the editor opens it.
QStringList season_dialog_texts(Foreign foreign)
{
    QStringList found;
    ScriptedPrompt boxes;
    ScriptedDialogRunner dialogs;
    TariffViewerWgt editor;
    editor.load_calendar_map(QJsonDocument::fromJson(R"({"days": {"0": {"0": 0}}, "seasons": {"331": 0},
        "weeks": {"0": [0, 0, 0, 0, 0, 0, 0]}})")
                                 .object()
                                 .toVariantMap());
    const auto look = [&found, foreign](QDialog &d) {
        found << foreign_texts(d, foreign);
        return int(QDialog::Rejected);
    };
    const auto fill = [&found, foreign](const QString &number, const QDate &date) {
        return [&found, foreign, number, date](QDialog &d) {
            found << foreign_texts(d, foreign);
            auto &season = static_cast<Dialog_insert_date_season &>(d);
            for (QLineEdit *field : season.form()->day_fields())
                field->setText(number);
            season.form()->calendarWidget->setSelectedDate(date);
            return int(QDialog::Accepted);
        };
    };
    dialogs.answer(fill(QString(), QDate(2025, 5, 1)));
    dialogs.answer(fill(QStringLiteral("1"), QDate(2025, 3, 31)));
    dialogs.answer(look);
    dialogs.answer(fill(QStringLiteral("9"), QDate(2025, 5, 1)));
    dialogs.answer(look);
    dialogs.answer_rejected(); // the season dialog again, after the unknown profile
    for (int i = 0; i < 3; ++i)
        editor.append_season();
    const QStringList expected{"Dialog_insert_date_season",    "Dialog_insert_date_season",
                               "Dialog_err_date_spec",         "Dialog_insert_date_season",
                               "Dialog_error_profils_seasons", "Dialog_insert_date_season"};
    if (dialogs.shown != expected || boxes.shown.size() != 1)
        found << "season dialog road: " + dialogs.shown.join(", ") + " / " + boxes.messages().join(", ");
    for (const ScriptedPrompt::Shown &box : boxes.shown)
        if (foreign(box.title) || foreign(box.text))
            found << "box " + box.title + ": " + box.text;
    return found;
}

// The texts of a dialog's button box, by role.
QString button_text(QDialog &d, QDialogButtonBox::StandardButton which)
{
    for (QDialogButtonBox *box : d.findChildren<QDialogButtonBox *>())
        if (QPushButton *b = box->button(which))
            return b->text();
    return QString();
}

QString label_text(QDialog &d, const char *name)
{
    auto *l = d.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}
} // namespace

Q_DECLARE_METATYPE(Shown)

class TestPageTexts : public QObject
{
    Q_OBJECT
private slots:
    void english_everywhere();
    void russian_everywhere();
    void qt_dialogs_follow_the_language_data();
    void qt_dialogs_follow_the_language();
    void event_texts_in_english();
    void object_columns_in_english();
    void pages_fit_the_window_data();
    void pages_fit_the_window();
    void export_progress_window_data();
    void export_progress_window();
};

void TestPageTexts::english_everywhere()
{
    const TranslationsRemovedAtEnd cleanup;
    QVERIFY(install_translation(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    {
        WindowRig rig;
        MainWindow &w = rig.open();
        w.resize(1600, 1000);
        w.show();
        QStringList found;
        for (const MeterContext &c : contexts) {
            apply(w, c);
            walk_pages(w, [&](const QString &, QWidget *) { found << russian_texts(w); });
            // What the load-control page shows once a relay state and a mode are known.
            Widget_Control_Power *control = w.settings_page()->control_power_page();
            for (int state : {0, 1, 2}) {
                control->set_relay_state(state);
                found << russian_texts(*control);
            }
            for (uint8_t mode : {0, 3, 7, 129, 134}) {
                control->set_relay_work_mode(mode);
                found << russian_texts(*control);
            }
        }
        // The windows of their own: the connection panel, the settings and the login window.
        for (QWidget *window :
             {static_cast<QWidget *>(w.connection_panel()), static_cast<QWidget *>(w.settings()),
              static_cast<QWidget *>(w.login_window())})
            found << russian_texts(*window);
        found << season_dialog_texts(has_cyrillic);
        found.removeDuplicates();
        if (!found.isEmpty())
            qWarning().noquote() << found.join('\n');
        QCOMPARE(found.size(), 0);
    }
}

// In Russian no English is left: every page and settings group, before a read and with nothing
// read, the windows of their own, the window's notices and dialogs, and every kind of box with
// Qt's own buttons and file dialogs.
void TestPageTexts::russian_everywhere()
{
    const TranslationsRemovedAtEnd cleanup;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    ScopedLocale system(russian);
    QVERIFY(!install_translation(*qApp, russian));
    QStringList found;
    {
        WindowRig rig;
        MainWindow &w = rig.open();
        w.resize(1600, 1000);
        w.show();
        for (const MeterContext &c : contexts) {
            apply(w, c);
            walk_pages(w, [&](const QString &, QWidget *) { found << latin_texts(w); });
            show_nothing_read(*w.settings_page());
            found << latin_texts(*w.settings_page());
            Widget_Control_Power *control = w.settings_page()->control_power_page();
            for (int state : {0, 1, 2}) {
                control->set_relay_state(state);
                found << latin_texts(*control);
            }
            for (uint8_t mode : {0, 3, 7, 129, 134}) {
                control->set_relay_work_mode(mode);
                found << latin_texts(*control);
            }
        }
        // The panel's error: nothing takes the connection.
        quint16 port = 0;
        {
            QTcpServer probe; // a port that was free a moment ago, now closed
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        ConnectionMeterParams p;
        p.connection_type = CONNECTION_TCP;
        p.ip = "127.0.0.1";
        p.port = port;
        p.password = "12345678";
        rig.panel().apply_connection_params(p);
        QSignalSpy toggled(&rig.connect_button(), &QPushButton::toggled);
        rig.connect_button().click();
        WAIT_COMPARE(toggled.count(), 2); // pressed, then given back
        for (QWidget *window :
             {static_cast<QWidget *>(w.connection_panel()), static_cast<QWidget *>(w.settings()),
              static_cast<QWidget *>(w.login_window())})
            found << latin_texts(*window);
        found << season_dialog_texts(has_latin);
        // Whatever the window and its pages said in a box meanwhile.
        for (const ScriptedPrompt::Shown &box : rig.prompts.shown)
            if (has_latin(box.title) || has_latin(box.text))
                found << "box " + box.title + ": " + box.text;
    }
    // The window's notices and the password-change dialogs.
    {
        Dialog_disconnect disconnect;
        Dialog_error_sn serial_number;
        Dialog_error_pass password;
        Dialog_error_length_pass password_length;
        Dialog_error_service_pass service_password;
        Dialog_change_low_pass low("");
        Dialog_change_high_pass high("");
        for (QDialog *d : std::initializer_list<QDialog *>{&disconnect, &serial_number, &password, &password_length,
                                                           &service_password, &low, &high})
            found << latin_texts(*d);
    }
    // The boxes, as Qt draws them: messages, both questions the program asks, the three file
    // choosers, and a meter's refusal of a request.
    {
        DialogCatcher boxes(has_latin);
        const QString title = QStringLiteral("Заголовок"), text = QStringLiteral("Текст");
        prompt().information(nullptr, title, text);
        prompt().warning(nullptr, title, text);
        prompt().critical(nullptr, title, text);
        prompt().question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No);
        prompt().question(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel);
        QTemporaryDir dir;
        prompt().open_file_name(nullptr, title, dir.path(), QStringLiteral("*.json"));
        prompt().save_file_name(nullptr, title, dir.path(), QStringLiteral("*.xlsx"));
        prompt().existing_directory(nullptr, title, dir.path());
        show_request_error_box(nullptr, QStringLiteral("1.0.1.8.0.255"), 3,
                               dlms_error_text(3));
        QCOMPARE(boxes.shown.size(), 9);
        found << boxes.found;
    }
    found.removeDuplicates();
    if (!found.isEmpty())
        qWarning().noquote() << found.join('\n');
    QCOMPARE(found.size(), 0);
}

void TestPageTexts::qt_dialogs_follow_the_language_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("look_in");
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<QString>("file_type");
    QTest::newRow("russian") << false << "Отмена" << "Перейти к:" << "&Имя файла:" << "Типы файлов:";
    QTest::newRow("english") << true << "Cancel" << "Look in:" << "File &name:" << "Files of type:";
}

// The file dialogs of the profile, journal and tariff pages and the password-change dialog's
// buttons speak the program's language.
void TestPageTexts::qt_dialogs_follow_the_language()
{
    const TranslationsRemovedAtEnd cleanup;
    QFETCH(bool, english);
    QFETCH(QString, cancel);
    QFETCH(QString, look_in);
    QFETCH(QString, file_name);
    QFETCH(QString, file_type);
    const QLocale locale = english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                   : QLocale(QLocale::Russian, QLocale::Russia);
    ScopedLocale system(locale);
    QCOMPARE(install_translation(*qApp, locale), english);
    {
        WindowRig rig;
        MainWindow &w = rig.open();
        QStringList labels;
        DialogCatcher dialogs(english ? has_cyrillic : has_latin);
        dialogs.look = [&](QDialog &d) {
            QVERIFY(qobject_cast<QFileDialog *>(&d));
            labels << label_text(d, "lookInLabel") + " | " + label_text(d, "fileNameLabel") + " | "
                          + label_text(d, "fileTypeLabel") + " | " + button_text(d, QDialogButtonBox::Cancel);
        };
        w.findChild<widget_log *>()->slot_click_bn_save_xls();
        w.findChild<widget_log_event *>()->slot_click_btn_SaveXls();
        w.findChild<widget_tarifs *>()->slot_save();
        QCOMPARE(dialogs.shown, QStringList({"QFileDialog", "QFileDialog", "QFileDialog"}));
        const QString expected = QStringList{look_in, file_name, file_type, cancel}.join(" | ");
        QCOMPARE(labels, QStringList({expected, expected, expected}));
        const QStringList found = dialogs.found;
        if (!found.isEmpty())
            qWarning().noquote() << found.join('\n');
        QCOMPARE(found.size(), 0);
    }
    {
        Dialog_change_low_pass low("");
        Dialog_change_high_pass high("");
        for (QDialog *d : std::initializer_list<QDialog *>{&low, &high}) {
            QCOMPARE(button_text(*d, QDialogButtonBox::Cancel), cancel);
            QVERIFY(english ? !has_cyrillic(button_text(*d, QDialogButtonBox::Ok))
                            : !has_latin(button_text(*d, QDialogButtonBox::Ok)));
        }
    }
}

// The journals' event texts are the program's, not the meter's: every code of every journal
// reads in English.
void TestPageTexts::event_texts_in_english()
{
    const TranslationsRemovedAtEnd cleanup;
    QVERIFY(install_translation(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    QStringList found;
    for (const Version_Communication_Soft &v :
         {Version_Communication_Soft{7, 0}, Version_Communication_Soft{7, 6}})
        for (int t = 0; t < event_code_table_count; ++t) {
            const EventCodeTable &table = event_code_tables[t];
            for (int i = 0; i < table.size; ++i) {
                JournalRow row;
                set_event_text_by_journal(table.journal, row, table.entries[i].code, 1, v);
                if (has_cyrillic(row.value(1).toString()))
                    found << row.value(1).toString();
            }
        }
    JournalRow row;
    set_unknown_event_text(row, 999, 1);
    found << row.value(1).toString();
    for (unsigned bit = 0; bit < 17; ++bit)
        found << quality_bit_text(bit, true);
    found.erase(std::remove_if(found.begin(), found.end(), [](const QString &s) { return !has_cyrillic(s); }),
                found.end());
    found.removeDuplicates();
    if (!found.isEmpty())
        qWarning().noquote() << found.join('\n');
    QCOMPARE(found.size(), 0);
}

// The columns named after the objects a meter captures: every name the program knows reads in
// English in the profile and the journal tables.
void TestPageTexts::object_columns_in_english()
{
    const TranslationsRemovedAtEnd cleanup;
    QVERIFY(install_translation(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    QStringList found;
    {
        TModel_PDU_Recieve profile;
        QVariantList names;
        for (const QString &name : capture_object_names().keys())
            names << name;
        profile.set_capture_objects(names);
        check_model(&profile, QStringLiteral("profile"), found);
        SpodesEventLogModel journal(1, nullptr);
        journal.set_columns(QVariant(QStringList(journal_column_captions.keys())));
        check_model(&journal, QStringLiteral("journal"), found);
        QCOMPARE(journal.columnCount(), journal_column_captions.size() + 1);
    }
    if (!found.isEmpty())
        qWarning().noquote() << found.join('\n');
    QCOMPARE(found.size(), 0);
}

void TestPageTexts::pages_fit_the_window_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<Shown>("shown");
    QTest::newRow("russian") << false << Shown::fresh;
    QTest::newRow("english") << true << Shown::fresh;
    QTest::newRow("russian, not read") << false << Shown::not_read;
    QTest::newRow("english, not read") << true << Shown::not_read;
    QTest::newRow("russian, out of range") << false << Shown::out_of_range;
    QTest::newRow("english, out of range") << true << Shown::out_of_range;
}

void TestPageTexts::pages_fit_the_window()
{
    const TranslationsRemovedAtEnd cleanup;
    QFETCH(bool, english);
    QFETCH(Shown, shown);
    if (english)
        QVERIFY(install_translation(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    {
        WindowRig rig;
        MainWindow &w = rig.open();
        w.resize(1600, 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList faults;
        for (const MeterContext &c : contexts) {
            apply(w, c);
            if (shown != Shown::fresh) {
                // As a read meets them: laid out with what they held, then marked.
                walk_pages(w, [](const QString &, QWidget *) { QApplication::processEvents(); });
                show(w, shown);
            }
            walk_pages(w, [&](const QString &name, QWidget *page) {
                QApplication::processEvents();
                faults << layout_faults(w, name, page);
                save_shot(w, QStringLiteral("%1_%2_%3%4.png")
                                 .arg(english ? "en" : "ru", QString::fromLatin1(c.name).replace(' ', '_'), name,
                                      shown == Shown::fresh ? QString() : QStringLiteral("_%1").arg(int(shown))));
            });
        }
        faults.removeDuplicates();
        if (!faults.isEmpty())
            qWarning().noquote() << faults.join('\n');
        QCOMPARE(faults.size(), 0);
    }
}

void TestPageTexts::export_progress_window_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("russian") << false << QStringList{"Сохранение профиля", "Сохранение журналов"};
    QTest::newRow("english") << true << QStringList{"Saving the profile", "Saving the journals"};
}

// The progress window of the profile and journal exports: titled with its task in the
// program's language, not with the program's name, its title not cut, and nothing in it of the
// other language.
void TestPageTexts::export_progress_window()
{
    const TranslationsRemovedAtEnd cleanup;
    QFETCH(bool, english);
    QFETCH(QStringList, titles);
    const QLocale locale = english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                   : QLocale(QLocale::Russian, QLocale::Russia);
    ScopedLocale system(locale);
    QCOMPARE(install_translation(*qApp, locale), english);
    QWidget window;
    window.resize(1600, 1000);
    window.show();
    QStringList shown;
    QStringList found;
    for (const char *context : {"widget_log", "widget_log_event"}) {
        const char *task = QByteArray(context) == "widget_log" ? "Сохранение профиля" : "Сохранение журналов";
        std::atomic<bool> seen{false};
        // The job holds the window open until the test has looked at it.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *d = window.findChild<QProgressDialog *>(QStringLiteral("job_progress"));
            if (!d || !d->isVisible() || seen)
                return;
            shown << d->windowTitle();
            found << foreign_texts(*d, english ? has_cyrillic : has_latin);
            QFont bold = QApplication::font("QMdiSubWindowTitleBar");
            bold.setBold(true);
            // Room for the title beside the title bar's buttons.
            const int needs = QFontMetrics(bold).horizontalAdvance(d->windowTitle()) + 100;
            if (d->width() < needs)
                found << QStringLiteral("title \"%1\" cut: %2 of %3")
                             .arg(d->windowTitle())
                             .arg(d->width())
                             .arg(needs);
            seen = true;
        });
        look.start(10);
        run_job_with_progress(&window, QCoreApplication::translate(context, task), [&](JobControl &) {
            while (!seen)
                QThread::msleep(5);
            return true;
        });
    }
    QCOMPARE(shown, titles);
    if (!found.isEmpty())
        qWarning().noquote() << found.join('\n');
    QCOMPARE(found.size(), 0);
}

QTEST_MAIN(TestPageTexts)
#include "test_page_texts.moc"
