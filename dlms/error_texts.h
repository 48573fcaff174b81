#pragma once

// The user's text of a DLMS error code (a data-access or action result of the meter, or one of
// the library's own codes), in the user's language. The library's English text is for logs.

#include <QString>

QString dlms_error_text(int code);
