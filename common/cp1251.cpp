/*
 * Wraps Qt's Windows-1251 codec, looked up once and shared by the conversions and the search for a
 * character that cannot be encoded.
 */
#include "common/cp1251.h"

#include <QTextCodec>

namespace {
QTextCodec *codec()
{
    static QTextCodec *const c = QTextCodec::codecForName("Windows-1251");
    return c;
}
} // namespace

QByteArray to_cp1251(const QString &text, bool *ok)
{
    if (ok)
        *ok = codec()->canEncode(text);
    return codec()->fromUnicode(text);
}

QString from_cp1251(const QByteArray &bytes)
{
    return codec()->toUnicode(bytes);
}

QString first_non_cp1251(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair takes two code units, so it is cut out whole and the index skips its
        // second half.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!codec()->canEncode(character))
            return character;
        i += length - 1;
    }
    return QString();
}
