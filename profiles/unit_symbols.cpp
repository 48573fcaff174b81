/*
 * Finds the symbol of a unit code in a constant table and translates it at the time of the call,
 * so the result follows the translation installed then. The table holds source texts, which are
 * returned as they are when no translation exists.
 */
#include "profiles/unit_symbols.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace {

struct UnitRow
{
    int unit;
    // Points to a string literal, so it needs no owner; it doubles as the key for the translation
    // lookup.
    const char *symbol;
};

// The units an electricity meter's registers use.
const UnitRow unit_rows[] = {
    {1, QT_TRANSLATE_NOOP("unit_symbols", "год")},
    {2, QT_TRANSLATE_NOOP("unit_symbols", "мес")},
    {3, QT_TRANSLATE_NOOP("unit_symbols", "нед")},
    {4, QT_TRANSLATE_NOOP("unit_symbols", "сут")},
    {5, QT_TRANSLATE_NOOP("unit_symbols", "ч")},
    {6, QT_TRANSLATE_NOOP("unit_symbols", "мин")},
    {7, QT_TRANSLATE_NOOP("unit_symbols", "с")},
    {8, "°"},
    {9, "°C"},
    {25, QT_TRANSLATE_NOOP("unit_symbols", "Дж")},
    {27, QT_TRANSLATE_NOOP("unit_symbols", "Вт")},
    {28, QT_TRANSLATE_NOOP("unit_symbols", "ВА")},
    {29, QT_TRANSLATE_NOOP("unit_symbols", "вар")},
    {30, QT_TRANSLATE_NOOP("unit_symbols", "Вт.ч")},
    {31, QT_TRANSLATE_NOOP("unit_symbols", "ВА.ч")},
    {32, QT_TRANSLATE_NOOP("unit_symbols", "вар.ч")},
    {33, QT_TRANSLATE_NOOP("unit_symbols", "А")},
    {34, QT_TRANSLATE_NOOP("unit_symbols", "Кл")},
    {35, QT_TRANSLATE_NOOP("unit_symbols", "В")},
    {38, QT_TRANSLATE_NOOP("unit_symbols", "Ом")},
    {44, QT_TRANSLATE_NOOP("unit_symbols", "Гц")},
    {48, QT_TRANSLATE_NOOP("unit_symbols", "В².ч")},
    {49, QT_TRANSLATE_NOOP("unit_symbols", "А².ч")},
    {56, "%"},
    {57, QT_TRANSLATE_NOOP("unit_symbols", "А.ч")},
};

} // namespace

// Searches row by row: 30 gives the translation of "Вт.ч", while 10 has no row and gives an empty
// string, which callers take as no symbol.
QString unit_symbol(int unit)
{
    for (const UnitRow &row : unit_rows)
        if (row.unit == unit)
            return QCoreApplication::translate("unit_symbols", row.symbol);
    return QString();
}
