#include "common/write_cut.h"

#include <QCoreApplication>

QString write_cut_text(const WriteCut &cut)
{
    const QString comma = QStringLiteral(", ");
    QStringList lines;
    if (!cut.taken.isEmpty())
        lines << QCoreApplication::translate("WriteCut", "ПУ принял: %1.").arg(cut.taken.join(comma));
    if (!cut.refused.isEmpty())
        lines << QCoreApplication::translate("WriteCut", "ПУ не принял: %1.").arg(cut.refused.join(comma));
    if (!cut.unanswered.isEmpty())
        lines << QCoreApplication::translate("WriteCut",
                                             "Без ответа ПУ осталась запись: %1; ПУ мог её принять.")
                     .arg(cut.unanswered);
    if (!cut.unsent.isEmpty())
        lines << QCoreApplication::translate("WriteCut", "Не отправлено: %1.").arg(cut.unsent.join(comma));
    return lines.join(QLatin1Char('\n'));
}

WriteCut write_cut_of_plan(const QStringList &plan, int answered)
{
    const int taken = qBound(0, answered, int(plan.size()));
    WriteCut cut;
    cut.taken = plan.mid(0, taken);
    cut.unanswered = plan.value(taken);
    cut.unsent = plan.mid(taken + 1);
    return cut;
}
