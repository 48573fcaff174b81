#pragma once
// Enumerations shared by every layer of the cosem library.
#include <cstdint>
#include <string>

namespace cosem {

// Result codes. 0 is success; the small positive values are the data-access and
// action results of IEC 62056-5-3 (Data-Access-Result, Action-Result); the negative
// ones are link states; 0x1000 and above are this library's own.
enum DLMS_ERROR_CODE : int {
  DLMS_ERROR_CODE_OK = 0,
  DLMS_ERROR_CODE_FALSE = -1,               // frame incomplete: wait for more bytes
  DLMS_ERROR_CODE_REJECTED = -2,            // peer answered REJ or RNR
  DLMS_ERROR_CODE_UNACCEPTABLE_FRAME = -3,  // peer answered FRMR

  // Data-Access-Result / Action-Result (IEC 62056-5-3, 7.3).
  DLMS_ERROR_CODE_HARDWARE_FAULT = 1,
  DLMS_ERROR_CODE_TEMPORARY_FAILURE = 2,
  DLMS_ERROR_CODE_READ_WRITE_DENIED = 3,
  DLMS_ERROR_CODE_UNDEFINED_OBJECT = 4,
  DLMS_ERROR_CODE_INCONSISTENT_CLASS = 9,
  DLMS_ERROR_CODE_UNAVAILABLE_OBJECT = 11,
  DLMS_ERROR_CODE_UNMATCHED_TYPE = 12,
  DLMS_ERROR_CODE_ACCESS_VIOLATED = 13,
  DLMS_ERROR_CODE_DATA_BLOCK_UNAVAILABLE = 14,
  DLMS_ERROR_CODE_LONG_GET_OR_READ_ABORTED = 15,  // action: long-action-aborted
  DLMS_ERROR_CODE_NO_LONG_GET_OR_READ_IN_PROGRESS = 16,  // action: no-long-action-in-progress
  DLMS_ERROR_CODE_LONG_SET_OR_WRITE_ABORTED = 17,
  DLMS_ERROR_CODE_NO_LONG_SET_OR_WRITE_IN_PROGRESS = 18,
  DLMS_ERROR_CODE_DATA_BLOCK_NUMBER_INVALID = 19,
  DLMS_ERROR_CODE_OTHER_REASON = 250,

  // AARE user diagnostic 2 (IEC 62056-5-3, ACSE): the meter wants the other referencing.
  DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED = 276,

  // Our own codes.
  DLMS_ERROR_CODE_INVALID_PARAMETER = 0x1000,
  DLMS_ERROR_CODE_AARE_REJECTED_PERMANENT = 0x1001,
  DLMS_ERROR_CODE_AARE_REJECTED_TRANSIENT = 0x1002,
  DLMS_ERROR_CODE_AUTHENTICATION_FAILURE = 0x1003,
  DLMS_ERROR_CODE_DISCONNECTED_MODE = 0x1004,          // HDLC DM answer
  DLMS_ERROR_CODE_EXCEPTION_RESPONSE = 0x1005,         // xDLMS ExceptionResponse (D8)
  DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR = 0x1006,    // xDLMS ConfirmedServiceError (0E)
  DLMS_ERROR_CODE_MALFORMED_DATA = 0x1007,             // truncated or inconsistent encoding
  DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE = 0x1008,
  DLMS_ERROR_CODE_NESTING_TOO_DEEP = 0x1009,
  DLMS_ERROR_CODE_FRAME_TOO_LONG = 0x100A,             // HDLC frame above the negotiated limit
  DLMS_ERROR_CODE_PDU_TOO_LONG = 0x100B,               // APDU or block above our max receive PDU
  DLMS_ERROR_CODE_INVALID_ADDRESS = 0x100C,            // reply from an unexpected HDLC address
  DLMS_ERROR_CODE_INVALID_VERSION = 0x100D,            // DLMS version other than 6
  DLMS_ERROR_CODE_OUT_OF_MEMORY = 0x100E,              // joined reply above the memory cap
  DLMS_ERROR_CODE_INVALID_COMMAND = 0x100F,            // unexpected APDU or HDLC frame kind
  DLMS_ERROR_CODE_INVALID_INVOKE_ID = 0x1010,
  DLMS_ERROR_CODE_CRYPTO_FAILURE = 0x1011,             // OpenSSL or the OS random source failed
  DLMS_ERROR_CODE_INVALID_SEQUENCE = 0x1012,           // HDLC N(S)/N(R) out of step
};

// Text for any code above (and a generic text for an unknown one). Never empty.
std::string GetErrorMessage(int code);

// Authentication mechanism of the association (IEC 62056-5-3, mechanism ids 0..2).
enum DLMS_AUTHENTICATION : uint8_t {
  DLMS_AUTHENTICATION_NONE = 0,
  DLMS_AUTHENTICATION_LOW = 1,   // password in the AARQ
  DLMS_AUTHENTICATION_HIGH = 2,  // HLS mechanism 2, passes 3 and 4
};

// Transport framing. TCP carries HDLC frames too, so HDLC is the only one.
enum DLMS_INTERFACE_TYPE : uint8_t {
  DLMS_INTERFACE_TYPE_HDLC = 0,
};

// Ciphering: the link never ciphers.
enum DLMS_SECURITY : uint8_t {
  DLMS_SECURITY_NONE = 0,
};

// APDU tags of IEC 62056-5-3 (and the HDLC frame kinds a reply may carry instead).
enum DLMS_COMMAND : uint8_t {
  DLMS_COMMAND_NONE = 0x00,
  DLMS_COMMAND_INITIATE_REQUEST = 0x01,
  DLMS_COMMAND_INITIATE_RESPONSE = 0x08,
  DLMS_COMMAND_CONFIRMED_SERVICE_ERROR = 0x0E,
  DLMS_COMMAND_AARQ = 0x60,
  DLMS_COMMAND_AARE = 0x61,
  DLMS_COMMAND_RELEASE_REQUEST = 0x62,
  DLMS_COMMAND_RELEASE_RESPONSE = 0x63,
  DLMS_COMMAND_GET_REQUEST = 0xC0,
  DLMS_COMMAND_SET_REQUEST = 0xC1,
  DLMS_COMMAND_METHOD_REQUEST = 0xC3,
  DLMS_COMMAND_GET_RESPONSE = 0xC4,
  DLMS_COMMAND_SET_RESPONSE = 0xC5,
  DLMS_COMMAND_METHOD_RESPONSE = 0xC7,
  DLMS_COMMAND_EXCEPTION_RESPONSE = 0xD8,
  // HDLC control values (IEC 62056-46, 6.4.3), used when a reply is a bare link frame.
  DLMS_COMMAND_SNRM = 0x93,
  DLMS_COMMAND_UA = 0x73,
  DLMS_COMMAND_DISC = 0x53,
  DLMS_COMMAND_DM = 0x1F,
};

// What a partial reply still waits for; a bit set.
enum DLMS_MORE_DATA : uint8_t {
  DLMS_MORE_DATA_NONE = 0,
  DLMS_MORE_DATA_FRAME = 1,  // HDLC segment: send RR
  DLMS_MORE_DATA_BLOCK = 2,  // DLMS data block: send GET next
};

// A-XDR data type tags (IEC 62056-6-2, 4.1.5 Data).
enum DLMS_DATA_TYPE : uint8_t {
  DLMS_DATA_TYPE_NONE = 0x00,  // null-data
  DLMS_DATA_TYPE_ARRAY = 0x01,
  DLMS_DATA_TYPE_STRUCTURE = 0x02,
  DLMS_DATA_TYPE_BOOLEAN = 0x03,
  DLMS_DATA_TYPE_BIT_STRING = 0x04,
  DLMS_DATA_TYPE_INT32 = 0x05,   // double-long
  DLMS_DATA_TYPE_UINT32 = 0x06,  // double-long-unsigned
  DLMS_DATA_TYPE_OCTET_STRING = 0x09,
  DLMS_DATA_TYPE_STRING = 0x0A,  // visible-string
  DLMS_DATA_TYPE_STRING_UTF8 = 0x0C,
  DLMS_DATA_TYPE_BCD = 0x0D,
  DLMS_DATA_TYPE_INT8 = 0x0F,    // integer
  DLMS_DATA_TYPE_INT16 = 0x10,   // long
  DLMS_DATA_TYPE_UINT8 = 0x11,   // unsigned
  DLMS_DATA_TYPE_UINT16 = 0x12,  // long-unsigned
  DLMS_DATA_TYPE_COMPACT_ARRAY = 0x13,
  DLMS_DATA_TYPE_INT64 = 0x14,   // long64
  DLMS_DATA_TYPE_UINT64 = 0x15,  // long64-unsigned
  DLMS_DATA_TYPE_ENUM = 0x16,
  DLMS_DATA_TYPE_FLOAT32 = 0x17,
  DLMS_DATA_TYPE_FLOAT64 = 0x18,
  DLMS_DATA_TYPE_DATETIME = 0x19,  // date-time, 12 bytes
  DLMS_DATA_TYPE_DATE = 0x1A,      // 5 bytes
  DLMS_DATA_TYPE_TIME = 0x1B,      // 4 bytes
  DLMS_DATA_TYPE_DONT_CARE = 0xFF,
};

// Name of a data type as the standard writes it ("octet-string", "long-unsigned", ...);
// "unknown" for a tag outside the list.
const char* DataTypeName(DLMS_DATA_TYPE type);

// Fields of a COSEM date-time that are not specified on the wire; a bit set.
enum DLMS_DATE_TIME_SKIP : uint16_t {
  DLMS_DATE_TIME_SKIP_NONE = 0,
  DLMS_DATE_TIME_SKIP_YEAR = 0x0001,        // year 0xFFFF
  DLMS_DATE_TIME_SKIP_MONTH = 0x0002,       // month 0xFF
  DLMS_DATE_TIME_SKIP_DAY = 0x0004,         // day of month 0xFF
  DLMS_DATE_TIME_SKIP_DAY_OF_WEEK = 0x0008, // 0xFF
  DLMS_DATE_TIME_SKIP_HOUR = 0x0010,
  DLMS_DATE_TIME_SKIP_MINUTE = 0x0020,
  DLMS_DATE_TIME_SKIP_SECOND = 0x0040,
  DLMS_DATE_TIME_SKIP_HUNDREDTHS = 0x0080,
  DLMS_DATE_TIME_SKIP_DEVIATION = 0x0100,   // 0x8000
  DLMS_DATE_TIME_SKIP_STATUS = 0x0200,      // 0xFF
  // Month and day markers (IEC 62056-6-2, 4.1.6.1); not a plain calendar value either.
  DLMS_DATE_TIME_MONTH_DST_END = 0x0400,    // month 0xFD
  DLMS_DATE_TIME_MONTH_DST_BEGIN = 0x0800,  // month 0xFE
  DLMS_DATE_TIME_DAY_SECOND_LAST = 0x1000,  // day 0xFD
  DLMS_DATE_TIME_DAY_LAST = 0x2000,         // day 0xFE
};

// Key types of Security setup global_key_transfer (IEC 62056-6-2, class 64).
enum DLMS_GLOBAL_KEY_TYPE : uint8_t {
  DLMS_GLOBAL_KEY_TYPE_UNICAST_ENCRYPTION = 0,
  DLMS_GLOBAL_KEY_TYPE_BROADCAST_ENCRYPTION = 1,
  DLMS_GLOBAL_KEY_TYPE_AUTHENTICATION = 2,
  DLMS_GLOBAL_KEY_TYPE_KEK = 3,
};

}  // namespace cosem
