#pragma once

// When a tab's read is under way, seen so that a short read cannot be missed: a road test makes
// a ReadStart before the step that starts the read and waits for its `sent`.

#include "app/main_window.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "journals/widget_log_event.h"
#include "pages/info/widget_power_data_1f.h"
#include "pages/info/widget_power_data_3f.h"
#include "pages/settings/widget_meter_settings.h"
#include "profiles/widget_log.h"
#include "tariffs/widget_tarifs.h"

#include <QObject>

// The page of a tab is reading (or its exchange is under way).
inline bool page_busy(MainWindow &w, int tab)
{
    switch (tab) {
    case TAB_INFO: return w.identification_reader()->transmitt();
    case TAB_SETTINGS: return w.settings_page()->is_requesting();
    case TAB_VALUES_3F: return w.findChild<widget_power_data_3f *>()->is_reading();
    case TAB_VALUES_1F: return w.findChild<widget_power_data_1f *>()->is_reading();
    case TAB_TARIFFS: return w.findChild<widget_tarifs *>()->is_reading();
    case TAB_PROFILES: return w.findChild<widget_log *>()->is_reading();
    case TAB_JOURNALS: return w.findChild<widget_log_event *>()->is_reading();
    default: return false;
    }
}

// Whether a tab's read has sent a request. Made before the step that starts the read, it looks
// at every frame the link sends: one that leaves while the tab's page is busy is the read's, so
// a read that starts and ends between two looks is not missed.
struct ReadStart
{
    bool sent = false;
    QMetaObject::Connection frames;

    ReadStart(MainWindow &w, int tab)
    {
        frames = QObject::connect(w.link(), &GuruxController::signal_HDLC_to_device, [this, &w, tab] {
            if (page_busy(w, tab))
                sent = true;
        });
    }
    ~ReadStart() { QObject::disconnect(frames); }
    ReadStart(const ReadStart &) = delete;
    ReadStart &operator=(const ReadStart &) = delete;
};
