#pragma once

// The tariff tab of the program as the road tests meet it: the window at meter-sim's high
// security client, the tab's operations run until the page gives the tabs back, the tariff
// file and the requests of meter-sim's trace.

#include "dlms/data_info_controller.h"
#include "tariffs/widget_tarifs.h"
#include "tests/app/meter_road.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>

inline QJsonObject read_json(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline bool write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The requests of the trace as "CLASS LN INDEX -> RESULT", SETs only, from line `from` on.
inline QStringList traced_sets(const QString &path, int from = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QStringList sets;
    for (int i = from; i < lines.size(); ++i) {
        const QStringList words = lines[i].split(' ');
        if (words.size() >= 4 && words[0] == QStringLiteral("SET"))
            sets << words.mid(1, 3).join(' ') + QStringLiteral(" -> ") + words.last();
    }
    return sets;
}

inline int trace_size(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts).size();
}

// The identification of another maker's meter has ended: it names the meter by its logical
// device name, and nothing is read or checked any more.
inline bool identified_by_title(MainWindow &w, const QString &name)
{
    return wait_until(
        [&] {
            return w.windowTitle().contains(name) && w.state_text() == QStringLiteral("Готов")
                   && !w.identification_reader()->transmitt() && !w.is_tabs_locked()
                   && !w.is_serial_check_pending();
        },
        read_timeout_ms);
}

inline constexpr char standard_name[] = "STD0000000000421";

// The window at the high-security client of meter-sim's standard meter, identified.
inline bool connect_standard(WindowRig &rig, int port)
{
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", port, 48, "1234567812345678");
    MainWindow &w = rig.open();
    w.resize(1400, 1000);
    w.show();
    rig.connect_button().click();
    return identified_by_title(w, standard_name);
}

inline QPushButton *button(QWidget *page, const QString &text)
{
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The window at the high-security client over DLMS (OptimizeExchange off), identified.
inline bool connect_over_dlms(WindowRig &rig, int port)
{
    rig.store.set("settings_connection_params_to_meter/OptimizeExchange", false);
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", port, 48, "1234567812345678");
    return connect_and_read(rig);
}

struct TariffTab
{
    explicit TariffTab(WindowRig &rig) : rig(rig), w(*rig.window), page(w.findChild<widget_tarifs *>())
    {
        // The serial-number check is not repeated while its answer is on the way: a repeat's
        // late answer would reach the page as the answer to its first request.
        MainWindowWaits waits = w.waits();
        waits.serial_retry_ms = 0;
        w.set_waits(waits);
        for (QAction *a : w.findChildren<QAction *>())
            if (a->text() == QStringLiteral("Считать данные со счетчика (CTRL+R)"))
                read_action = a;
    }

    // Runs one operation of the page and waits until the page gives the tabs back.
    template <class Operation> bool run(Operation operation)
    {
        QSignalSpy tab(page, &widget_tarifs::signal_disable_tab_kn);
        operation();
        return wait_until(
            [&] {
                return !tab.isEmpty() && !tab.last().at(0).toBool() && !page->is_reading()
                       && !w.is_tabs_locked();
            },
            read_timeout_ms);
    }
    // Changing to the tab reconnects and reads it; so does the read action later.
    bool show()
    {
        return run([&] { w.meter_tabs().setCurrentIndex(4); });
    }
    bool read()
    {
        return run([&] { read_action->trigger(); });
    }
    bool click(const QString &text)
    {
        QPushButton *b = button(page, text);
        return b && b->isEnabled() && run([b] { b->click(); });
    }
    void open(const QString &path)
    {
        rig.prompts.answer_file_name(path);
        button(page, QStringLiteral("Открыть"))->click();
    }
    QJsonObject saved(const QString &path)
    {
        rig.prompts.answer_file_name(path);
        button(page, QStringLiteral("Сохранить"))->click();
        return read_json(path);
    }

    WindowRig &rig;
    MainWindow &w;
    widget_tarifs *page;
    QAction *read_action = nullptr;
};
