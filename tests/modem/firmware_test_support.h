#pragma once

// Small helpers of the modem firmware tests: image files and what the updaters' signals carried.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

inline QString write_image(QTemporaryDir &dir, const QByteArray &bytes,
                           const QString &name = QStringLiteral("fw.bin"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// Bytes that differ from block to block.
inline QByteArray image_of(int size, int seed = 3)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    return out;
}

// The first argument of every emission.
inline QList<int> ints(const QSignalSpy &spy)
{
    QList<int> out;
    for (const auto &args : spy)
        out.append(args.at(0).toInt());
    return out;
}

inline QStringList texts(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out.append(args.at(0).toString());
    return out;
}
