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
