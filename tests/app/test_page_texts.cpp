// What every page of the main window shows before anything is read: in English no Russian
// text is left (captions, labels, headers, buttons, tabs, choices), and at 1600 × 1000 no page
// asks for more room than the window gives and no caption is cut, in either language.

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/settings_wgt.h"
#include "app/translation.h"
#include "journals/event_code_tables.h"
#include "journals/event_texts.h"
#include "journals/widget_log_event.h"
#include "journals/spodes_event_log_model.h"
#include "pages/control/widget_control_power.h"
#include "pages/settings/widget_meter_settings.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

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

void check_model(const QAbstractItemModel *m, const QString &where, QStringList &found)
{
    if (!m)
        return;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString h = m->headerData(c, Qt::Horizontal).toString();
        if (has_cyrillic(h))
            found << where + " header: " + h;
    }
    for (int r = 0; r < qMin(m->rowCount(), 64); ++r) {
        const QString h = m->headerData(r, Qt::Vertical).toString();
        if (has_cyrillic(h))
            found << where + " row header: " + h;
        for (int c = 0; c < qMin(m->columnCount(), 64); ++c) {
            const QString t = m->index(r, c).data().toString();
            if (has_cyrillic(t))
                found << where + " cell: " + t;
        }
    }
}

// The Russian texts that every widget under root shows or can show (hidden pages included).
QStringList russian_texts(QWidget &root)
{
    QStringList found;
    auto note = [&found](const QWidget *w, const QString &what, const QString &text) {
        if (has_cyrillic(text))
            found << name_of(w) + " " + what + ": " + text;
    };
    for (QWidget *w : root.findChildren<QWidget *>()) {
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
            for (int i = 0; i < c->count(); ++i)
                note(w, "choice", c->itemText(i));
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            note(w, "field", e->text());
            note(w, "placeholder", e->placeholderText());
        }
        if (auto *e = qobject_cast<QTextEdit *>(w))
            note(w, "text", e->toPlainText());
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            note(w, "text", e->toPlainText());
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            if (!qobject_cast<QComboBox *>(w->parentWidget()))
                check_model(v->model(), name_of(w), found);
    }
    found.removeDuplicates();
    return found;
}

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
    for (QLineEdit *e : page->findChildren<QLineEdit *>())
        if (e->isVisible() && e->isReadOnly() && !e->text().isEmpty())
            cut(e, e->text(), e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8);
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
    // The journal tables' column titles, with the sort arrow beside them.
    for (QTableView *t : page->findChildren<QTableView *>()) {
        QHeaderView *h = t->horizontalHeader();
        if (!t->isVisible() || !t->model() || !qobject_cast<widget_log_event *>(page))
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

// Meter contexts that change what the pages offer (groups by version, pages by phase).
struct MeterContext
{
    const char *name;
    Version_Communication_Soft version;
    Meter_type phase;
};
const MeterContext contexts[] = {
    {"none", {0, 0}, Meter_type(0)},
    {"5.8 single-phase", {5, 8}, Meter_type(49)},
    {"6.4 three-phase", {6, 4}, Meter_type(51)},
    {"7.6 three-phase", {7, 6}, Meter_type(51)},
};

void apply(MainWindow &w, const MeterContext &c)
{
    w.settings_page()->set_version_communication_soft(c.version);
    w.settings_page()->type_phase_meter_determined(c.phase);
}
} // namespace

class TestPageTexts : public QObject
{
    Q_OBJECT
private slots:
    void english_everywhere();
    void event_texts_in_english();
    void object_columns_in_english();
    void pages_fit_the_window_data();
    void pages_fit_the_window();
};

void TestPageTexts::english_everywhere()
{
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
        found.removeDuplicates();
        if (!found.isEmpty())
            qWarning().noquote() << found.join('\n');
        QCOMPARE(found.size(), 0);
    }
    remove_translations();
}

// The journals' event texts are the program's, not the meter's: every code of every journal
// reads in English.
void TestPageTexts::event_texts_in_english()
{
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
    remove_translations();
}

// The columns named after the objects a meter captures: every name the program knows reads in
// English in the profile and the journal tables.
void TestPageTexts::object_columns_in_english()
{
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
    remove_translations();
}

void TestPageTexts::pages_fit_the_window_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("russian") << false;
    QTest::newRow("english") << true;
}

void TestPageTexts::pages_fit_the_window()
{
    QFETCH(bool, english);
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
            walk_pages(w, [&](const QString &name, QWidget *page) {
                QApplication::processEvents();
                faults << layout_faults(w, name, page);
                save_shot(
                    w, QStringLiteral("%1_%2_%3.png")
                           .arg(english ? "en" : "ru", QString::fromLatin1(c.name).replace(' ', '_'), name));
            });
        }
        faults.removeDuplicates();
        if (!faults.isEmpty())
            qWarning().noquote() << faults.join('\n');
        QCOMPARE(faults.size(), 0);
    }
    remove_translations();
}

QTEST_MAIN(TestPageTexts)
#include "test_page_texts.moc"
