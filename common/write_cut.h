#pragma once

// What the meter did with a write of several requests that was cut short (a stop, the user's
// disconnect, a lost link), for the box that tells it: the requests it confirmed, those it
// refused, the one left unanswered on the line (it may have reached the meter) and those never
// sent. One line per part that is not empty.

#include <QString>
#include <QStringList>

struct WriteCut
{
    QStringList taken;
    QStringList refused;
    QString unanswered;
    QStringList unsent;
};

QString write_cut_text(const WriteCut &cut);

// A write sent step by step in the order of `plan`, of which the first `answered` were
// answered: those are taken, the next was on the line, the rest were never sent.
WriteCut write_cut_of_plan(const QStringList &plan, int answered);
