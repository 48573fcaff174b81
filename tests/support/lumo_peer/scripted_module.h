#pragma once

// A Lumo radio module as lumo-peer offers it behind the network server: it answers the
// module's own commands (raw bytes, no prefix) from a store of settings, applies the writes
// and counts the reboots. On demand it stays silent, answers short (two bytes), puts another
// first byte on its replies, or does not echo the command in byte 1.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct ScriptedModule
{
    // The store.
    uint32_t number = 12345678;
    uint8_t version = 0x17;
    uint8_t mode = 1; // 0 transparent, 1 Tavro4
    QByteArray password = "12345678"; // up to 16 bytes
    uint16_t address = 16;
    uint8_t baud_code = 5, parity = 0, stop_bits = 0;
    uint8_t flags = 0;
    uint8_t attempts = 3;
    int reboots = 0;

    enum class Answer { Normal, Silent, Short };
    Answer answer = Answer::Normal;
    int first_byte = -1; // -1: the command's own first byte
    bool echo = true;

    // "number=… mode=… password=HEX …" for the test to read.
    QString dump() const
    {
        return QString("number=%1 version=%2 mode=%3 password=%4 address=%5 baud=%6 parity=%7 stop=%8 "
                       "flags=%9 attempts=%10 reboots=%11")
            .arg(number)
            .arg(version, 2, 16, QChar('0'))
            .arg(mode)
            .arg(QString::fromLatin1(password.toHex()))
            .arg(address)
            .arg(baud_code)
            .arg(parity)
            .arg(stop_bits)
            .arg(flags)
            .arg(attempts)
            .arg(reboots);
    }

    // Sets one stored value by the name dump() gives it; false for an unknown name.
    bool set(const QString &name, const QString &value)
    {
        const uint v = value.toUInt(nullptr, 0);
        if (name == "number")
            number = v;
        else if (name == "version")
            version = uint8_t(v);
        else if (name == "mode")
            mode = uint8_t(v);
        else if (name == "password")
            password = QByteArray::fromHex(value.toLatin1());
        else if (name == "address")
            address = uint16_t(v);
        else if (name == "baud")
            baud_code = uint8_t(v);
        else if (name == "parity")
            parity = uint8_t(v);
        else if (name == "stop")
            stop_bits = uint8_t(v);
        else if (name == "flags")
            flags = uint8_t(v);
        else if (name == "attempts")
            attempts = uint8_t(v);
        else
            return false;
        return true;
    }

    // The reply to one command; empty for no reply.
    QByteArray receive(const QByteArray &in)
    {
        const QByteArray reply = handle(in);
        if (reply.isEmpty() || answer == Answer::Silent)
            return QByteArray();
        QByteArray out = reply;
        if (first_byte >= 0)
            out[0] = char(first_byte);
        if (!echo && out.size() > 1)
            out[1] = char(0x00);
        if (answer == Answer::Short)
            out.truncate(2);
        return out;
    }

private:
    static bool starts(const QByteArray &in, const char *hex)
    {
        return in.startsWith(QByteArray::fromHex(hex));
    }

    QByteArray handle(const QByteArray &in)
    {
        const int n = in.size();
        if (starts(in, "DA16F9B2")) {
            ++reboots;
            return QByteArray::fromHex("EF16");
        }
        if (starts(in, "ED4060501102")) {
            if (n >= 8 && uint8_t(in[6]) == 0x11)
                attempts = uint8_t(in[7]);
            return QByteArray::fromHex("ED406050110211") + char(attempts);
        }
        if (n < 2 || uint8_t(in[0]) != 0xEF)
            return QByteArray();
        const QByteArray head = in.left(2);
        switch (uint8_t(in[1])) {
        case 0x06: {
            QByteArray r = head + QByteArray(3, '\0') + char(version);
            for (int shift = 24; shift >= 0; shift -= 8)
                r += char((number >> shift) & 0xFF);
            return r + QByteArray(4, '\0');
        }
        case 0x89:
            if (n >= 3)
                mode = uint8_t(in[2]);
            return head + char(mode);
        case 0x23:
            if (n >= 3) {
                password = in.mid(2);
                const int zero = password.indexOf('\0');
                if (zero >= 0)
                    password.truncate(zero);
            }
            return head + (password + QByteArray(16, '\0')).left(16);
        case 0x88:
            if (n >= 4)
                address = uint16_t((uint8_t(in[2]) << 8) | uint8_t(in[3]));
            return head + char(address >> 8) + char(address & 0xFF);
        case 0x8B:
            if (n >= 5) {
                baud_code = uint8_t(in[2]);
                parity = uint8_t(in[3]);
                stop_bits = uint8_t(in[4]);
            }
            return head + char(baud_code) + char(parity) + char(stop_bits);
        case 0x8A:
            if (n >= 3)
                flags = uint8_t(in[2]);
            return head + char(flags);
        default: return QByteArray();
        }
    }
};
