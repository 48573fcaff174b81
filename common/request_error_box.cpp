/*
 * Builds and shows the box for a failed request. Both the title and the text branch on
 * request_not_sent_code, so the two stay in step only while they test the same constant.
 */
#include "common/request_error_box.h"

#include "common/connection_boxes.h"

#include <QCoreApplication>

namespace {
QString error_line(const QString &text)
{
    const QString prefix = QCoreApplication::translate("RequestError", "Ошибка: ");
    // The word is taken from the translated prefix, so the check follows the current language.
    const QString word = prefix.trimmed().remove(QLatin1Char(':'));
    const int colon = text.indexOf(QLatin1Char(':'));
    // Only the part before the first colon counts: "Ошибка доступа: ..." stays as it is, while
    // "Нет ответа" becomes "Ошибка: Нет ответа". An empty word is excluded because contains()
    // would match it in any text.
    if (colon > 0 && !word.isEmpty() && text.left(colon).contains(word, Qt::CaseInsensitive))
        return text;
    return prefix + text;
}
} // namespace

QString request_error_text(const QString &obis, int code, const QString &text)
{
    if (code == request_not_sent_code)
        return text + QStringLiteral("\nOBIS: ") + obis;
    return error_line(text) + QLatin1Char('\n') + QCoreApplication::translate("RequestError", "Код ошибки: ")
           + QString::number(code) + QStringLiteral("\nOBIS: ") + obis;
}

void show_request_error_box(QWidget *parent, const QString &obis, int code, const QString &text)
{
    const QString title = code == request_not_sent_code
                              ? QCoreApplication::translate("RequestError", "Запрос не отправлен")
                              : QCoreApplication::translate("RequestError", "Ошибка запроса к ПУ");
    connection_prompt().critical(parent, title, request_error_text(obis, code, text));
}
