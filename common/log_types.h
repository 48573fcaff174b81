#pragma once

// Archive numbers of the maker's protocol, also used by the archive pages to name what they
// read: 0 to 9 the first ten event journals (in journal title order), 13 the billing-period
// (monthly) profile, 14 the daily profile, 15 the load profile, 16 data read over DLMS,
// 255 none.

#include <QMetaType>

enum Log_Types : int {
    LOG_TYPE_JOURNAL_U = 0,
    LOG_TYPE_JOURNAL_I = 1,
    LOG_TYPE_JOURNAL_RELE = 2,
    LOG_TYPE_JOURNAL_PROG = 3,
    LOG_TYPE_JOURNAL_EXT = 4,
    LOG_TYPE_JOURNAL_COM = 5,
    LOG_TYPE_JOURNAL_ACCESS = 6,
    LOG_TYPE_JOURNAL_DIAGNOS = 7,
    LOG_TYPE_JOURNAL_TG_POW = 8,
    LOG_TYPE_JOURNAL_QUALITY = 9,
    LOG_TYPE_PROFILE_MONTH = 13,
    LOG_TYPE_PROFILE_DAY = 14,
    LOG_TYPE_PROFILE_HOUR = 15,
    LOG_TYPE_DLMS_DATA = 16,
    LOG_TYPE_NONE = 255,
};

Q_DECLARE_METATYPE(Log_Types)
