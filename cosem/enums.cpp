/*
 * Maps result codes and data type tags to fixed English text, using two independent lookups that
 * share no state. The code lookup accepts any int and returns a std::string, because its fallback
 * text contains the number. The tag lookup returns string literals, which last for the whole
 * program and must not be freed. A value without a case of its own gets a fallback text, so
 * callers can print either result without checking it first.
 */
#include "cosem/enums.h"

namespace cosem {

// A code added to the enumeration needs a case here as well, or users see only its number. The
// switch runs on an int and has a default, so the compiler does not point out a missing case.
std::string GetErrorMessage(int code) {
  switch (code) {
    case DLMS_ERROR_CODE_OK: return "OK";
    // Not a failure: hdlc::DecodeFrame returns this code when it needs more bytes to finish a
    // frame.
    case DLMS_ERROR_CODE_FALSE: return "Frame incomplete, waiting for more data";
    case DLMS_ERROR_CODE_REJECTED: return "Rejected by the meter (receiver not ready)";
    case DLMS_ERROR_CODE_UNACCEPTABLE_FRAME: return "Unacceptable frame (frame reject)";
    // The "Access Error:" prefix marks results the device itself reported, from here down to
    // "Other reason"; link states and the library's own codes go without it.
    case DLMS_ERROR_CODE_HARDWARE_FAULT: return "Access Error: Device reports a hardware fault";
    case DLMS_ERROR_CODE_TEMPORARY_FAILURE: return "Access Error: Device reports a temporary failure";
    case DLMS_ERROR_CODE_READ_WRITE_DENIED: return "Access Error: Device reports Read-Write denied";
    case DLMS_ERROR_CODE_UNDEFINED_OBJECT: return "Access Error: Device reports an undefined object";
    case DLMS_ERROR_CODE_INCONSISTENT_CLASS:
      return "Access Error: Device reports an inconsistent class or object";
    case DLMS_ERROR_CODE_UNAVAILABLE_OBJECT: return "Access Error: Device reports an unavailable object";
    case DLMS_ERROR_CODE_UNMATCHED_TYPE: return "Access Error: Device reports an unmatched type";
    case DLMS_ERROR_CODE_ACCESS_VIOLATED: return "Access Error: Device reports scope of access violated";
    case DLMS_ERROR_CODE_DATA_BLOCK_UNAVAILABLE: return "Access Error: Data block unavailable";
    // An action result shares the value 15, so an aborted long action also produces this
    // get-or-read wording. The same holds for 16 below.
    case DLMS_ERROR_CODE_LONG_GET_OR_READ_ABORTED: return "Access Error: Long get or read aborted";
    case DLMS_ERROR_CODE_NO_LONG_GET_OR_READ_IN_PROGRESS:
      return "Access Error: No long get or read in progress";
    case DLMS_ERROR_CODE_LONG_SET_OR_WRITE_ABORTED: return "Access Error: Long set or write aborted";
    case DLMS_ERROR_CODE_NO_LONG_SET_OR_WRITE_IN_PROGRESS:
      return "Access Error: No long set or write in progress";
    case DLMS_ERROR_CODE_DATA_BLOCK_NUMBER_INVALID: return "Access Error: Data block number invalid";
    case DLMS_ERROR_CODE_OTHER_REASON: return "Access Error: Other reason";
    case DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED:
      return "Application context name not supported";
    case DLMS_ERROR_CODE_INVALID_PARAMETER: return "Invalid parameter";
    case DLMS_ERROR_CODE_AARE_REJECTED_PERMANENT: return "Association rejected (permanent)";
    case DLMS_ERROR_CODE_AARE_REJECTED_TRANSIENT: return "Association rejected (transient)";
    case DLMS_ERROR_CODE_AUTHENTICATION_FAILURE: return "Authentication failure";
    case DLMS_ERROR_CODE_DISCONNECTED_MODE: return "Meter is in disconnected mode";
    case DLMS_ERROR_CODE_EXCEPTION_RESPONSE: return "Exception response from the meter";
    case DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR: return "Confirmed service error from the meter";
    case DLMS_ERROR_CODE_MALFORMED_DATA: return "Malformed or truncated data";
    case DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE: return "Unknown data type";
    case DLMS_ERROR_CODE_NESTING_TOO_DEEP: return "Data nested too deep";
    case DLMS_ERROR_CODE_FRAME_TOO_LONG: return "Frame longer than the negotiated maximum";
    case DLMS_ERROR_CODE_PDU_TOO_LONG: return "PDU longer than the maximum receive PDU size";
    case DLMS_ERROR_CODE_INVALID_ADDRESS: return "Reply from an unexpected address";
    case DLMS_ERROR_CODE_INVALID_VERSION: return "Unsupported DLMS version";
    // The text speaks of size because the code stands for a joined reply above the memory cap, not
    // for a failed allocation.
    case DLMS_ERROR_CODE_OUT_OF_MEMORY: return "Reply too large";
    case DLMS_ERROR_CODE_INVALID_COMMAND: return "Unexpected command";
    case DLMS_ERROR_CODE_INVALID_INVOKE_ID: return "Reply to another request (invoke id)";
    case DLMS_ERROR_CODE_CRYPTO_FAILURE: return "Cryptographic operation failed";
    case DLMS_ERROR_CODE_INVALID_SEQUENCE: return "Frame sequence number out of step";
    // The number is printed in decimal, so 5 gives "Unknown error 5" and 0x2000 gives "Unknown
    // error 8192".
    default: return "Unknown error " + std::to_string(code);
  }
}

// There is no default case, which lets compilers that check enum switches warn when a new tag has
// no name.
const char* DataTypeName(DLMS_DATA_TYPE type) {
  switch (type) {
    case DLMS_DATA_TYPE_NONE: return "null-data";
    case DLMS_DATA_TYPE_ARRAY: return "array";
    case DLMS_DATA_TYPE_STRUCTURE: return "structure";
    case DLMS_DATA_TYPE_BOOLEAN: return "boolean";
    case DLMS_DATA_TYPE_BIT_STRING: return "bit-string";
    // The names differ from the enumerators: a 32-bit integer is "double-long", a 16-bit one
    // "long" and an 8-bit one plain "integer".
    case DLMS_DATA_TYPE_INT32: return "double-long";
    case DLMS_DATA_TYPE_UINT32: return "double-long-unsigned";
    case DLMS_DATA_TYPE_OCTET_STRING: return "octet-string";
    case DLMS_DATA_TYPE_STRING: return "visible-string";
    case DLMS_DATA_TYPE_STRING_UTF8: return "utf8-string";
    case DLMS_DATA_TYPE_BCD: return "bcd";
    case DLMS_DATA_TYPE_INT8: return "integer";
    case DLMS_DATA_TYPE_INT16: return "long";
    case DLMS_DATA_TYPE_UINT8: return "unsigned";
    case DLMS_DATA_TYPE_UINT16: return "long-unsigned";
    case DLMS_DATA_TYPE_COMPACT_ARRAY: return "compact-array";
    case DLMS_DATA_TYPE_INT64: return "long64";
    case DLMS_DATA_TYPE_UINT64: return "long64-unsigned";
    case DLMS_DATA_TYPE_ENUM: return "enum";
    case DLMS_DATA_TYPE_FLOAT32: return "float32";
    case DLMS_DATA_TYPE_FLOAT64: return "float64";
    case DLMS_DATA_TYPE_DATETIME: return "date-time";
    case DLMS_DATA_TYPE_DATE: return "date";
    case DLMS_DATA_TYPE_TIME: return "time";
    case DLMS_DATA_TYPE_DONT_CARE: return "dont-care";
  }
  // Reached for a tag outside the enumeration, such as 0x07, which the uint8_t-based enum can hold
  // after a cast.
  return "unknown";
}

}  // namespace cosem
