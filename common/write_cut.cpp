#include "common/write_cut.h"

#include <QCoreApplication>

QString write_cut_text(const WriteCut &cut)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("WriteCut", text); };
    const QString comma = QStringLiteral(", ");
    QStringList lines;
    if (!cut.taken.isEmpty())
        lines << tr("ПУ принял: %1.").arg(cut.taken.join(comma));
    if (!cut.refused.isEmpty())
        lines << tr("ПУ не принял: %1.").arg(cut.refused.join(comma));
    if (!cut.unanswered.isEmpty())
        lines << tr("Без ответа ПУ осталась запись: %1; ПУ мог её принять.").arg(cut.unanswered);
    if (!cut.unsent.isEmpty())
        lines << tr("Не отправлено: %1.").arg(cut.unsent.join(comma));
    return lines.join(QLatin1Char('\n'));
}
