#pragma once

// What a page needs to speak to the link without the link itself: the request kinds and
// request types, the error code of a refused request, and the code of a request never sent.

#include "common/request_error_box.h"
#include "common/types.h"
#include "cosem/enums.h"
#include "dlms/request_catalogue.h"

#include <QMetaType>

using DLMS_ERROR_CODE = cosem::DLMS_ERROR_CODE;
Q_DECLARE_METATYPE(DLMS_ERROR_CODE)

// error_request code of a request the link could not send: its value could not be converted,
// its frames could not be built, or a profile read came without a row range. Outside the
// library's codes. A kind without catalogue row or object ends with the undefined-object code.
constexpr DLMS_ERROR_CODE request_not_sent_error = DLMS_ERROR_CODE(request_not_sent_code);
