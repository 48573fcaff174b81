#pragma once

// The user's text of a DLMS error code (a data-access or action result of the meter, or one of
// the library's own codes), in the user's language. The library's English text is for logs.

#include <QString>

QString dlms_error_text(int code);

// The user's text of an ExceptionResponse of the meter: its state-error and service-error
// (IEC 62056-5-3), each by its number.
QString dlms_exception_text(int state_error, int service_error);
