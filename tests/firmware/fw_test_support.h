#pragma once

// Drives a firmware conversation against the scripted firmware device and records what the
// page would see.

#include "tests/support/fw_device/fw_device.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <deque>

inline fw_device::Bytes to_bytes(const QByteArray &b)
{
    return fw_device::Bytes(b.begin(), b.end());
}

inline QByteArray from_bytes(const fw_device::Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray patterned(int size, int seed)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 13 + seed * 7 + i / 251) & 0xFF);
    return out;
}

// Log lines as the page shows them; red ones marked.
struct LogRecord
{
    QStringList lines;
    QStringList red;
    void add(const QString &text, bool error)
    {
        lines.append(text);
        if (error)
            red.append(text);
    }
};

// The packets a conversation sent, in order, and the channel of each.
struct SentPacket
{
    bool tunnel = false;
    int request_id = 0;
    QByteArray bytes;
};

// Sends every packet to the device and hands its reply back, until nothing is left to send
// or `limit` packets went out. `deliver` turns a reply into the conversation's inputs.
template <class Deliver>
int pump(std::deque<SentPacket> &outbox, fw_device::FirmwareDevice &device, Deliver deliver,
         int limit = 100000)
{
    int sent = 0;
    while (!outbox.empty() && sent < limit) {
        const SentPacket p = outbox.front();
        outbox.pop_front();
        ++sent;
        deliver(p, device.answer(to_bytes(p.bytes)));
    }
    return sent;
}

#include "tests/support/zip_writer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// One pair of the firmware database "updates.db3": versions as the meter reports them.
struct FwDbRow
{
    QByteArray old_version;
    QByteArray new_version;
    QByteArray old_image;
    QByteArray new_image;
};

// A real SQLite firmware database with these pairs.
inline bool write_firmware_database(const QString &path, const QList<FwDbRow> &rows)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok
             && q.exec("CREATE TABLE firmwares (id INTEGER PRIMARY KEY, sw_ver_old TEXT, "
                       "sw_ver_new TEXT, fw_old BLOB, fw_new BLOB, desc TEXT, active INTEGER)");
        for (const FwDbRow &r : rows) {
            q.prepare("INSERT INTO firmwares (sw_ver_old, sw_ver_new, fw_old, fw_new, desc, active) "
                      "VALUES (?, ?, ?, ?, 'd', 1)");
            q.addBindValue(QString::fromLatin1(r.old_version));
            q.addBindValue(QString::fromLatin1(r.new_version));
            q.addBindValue(r.old_image);
            q.addBindValue(r.new_image);
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}
