/*
 * Registers the journal number enum with Qt's meta-type system under its name.
 */
#include "journals/meta_types.h"

#include "journals/widget_log_event.h"

#include <QMetaType>

void register_journals_meta_types()
{
    qRegisterMetaType<Logs>("Logs");
}
