// xDLMS and ACSE application protocol data units (IEC 62056-5-3).
// Pure byte work: A-XDR values arrive and leave here already encoded, so this layer
// knows nothing of HDLC and nothing of the value model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cosem/enums.h"

namespace cosem {
namespace apdu {

using Bytes = std::vector<uint8_t>;

// Choices inside GET/SET/ACTION requests and responses (62056-5-3 9.3).
enum Choice : uint8_t {
  Normal = 1,
  WithBlock = 2,      // GET response with datablock; SET first-datablock; SET response datablock
  Next = 2,           // GET request next
  WithDatablock = 3,  // SET request datablock; SET response last-datablock
};

// Invoke-id-and-priority: high priority, confirmed, invoke id 1 (62056-5-3 9.3.1).
constexpr uint8_t kInvokeIdAndPriority = 0xC1;

// DLMS version of the InitiateRequest/Response (62056-5-3 9.1.4).
constexpr uint8_t kDlmsVersion = 6;

// Conformance bits as a 24-bit value: bit n of the standard's numbering is value bit 23-n
// (62056-5-3 9.4.6.1, Table 73).
enum Conformance : uint32_t {
  ConformanceBlockTransferWithGet = 1u << (23 - 11),
  ConformanceBlockTransferWithSet = 1u << (23 - 12),
  ConformanceAttribute0WithGet = 1u << (23 - 10),
  ConformanceGet = 1u << (23 - 19),
  ConformanceSet = 1u << (23 - 20),
  ConformanceSelectiveAccess = 1u << (23 - 21),
  ConformanceAction = 1u << (23 - 23),
};

// What we propose: get, set, action, selective access, block transfer with get and with set.
constexpr uint32_t kProposedConformance =
    ConformanceGet | ConformanceSet | ConformanceAction | ConformanceSelectiveAccess |
    ConformanceBlockTransferWithGet | ConformanceBlockTransferWithSet;

// Association result and source diagnostics of the AARE (62056-5-3 Table 75).
enum AssociationResult : uint8_t {
  ResultAccepted = 0,
  ResultRejectedPermanent = 1,
  ResultRejectedTransient = 2,
};

enum AcseUserDiagnostic : uint8_t {
  DiagnosticNull = 0,
  DiagnosticNoReason = 1,
  DiagnosticContextNotSupported = 2,
  DiagnosticMechanismNotRecognised = 11,
  DiagnosticMechanismRequired = 12,
  DiagnosticAuthenticationFailure = 13,
  DiagnosticAuthenticationRequired = 14,
};

// Logical name of a COSEM object plus the class and attribute or method it addresses
// (cosem-attribute-descriptor / cosem-method-descriptor, 62056-5-3 9.3.1).
struct Descriptor {
  uint16_t classId = 0;
  std::array<uint8_t, 6> logicalName{};
  int8_t index = 0;  // attribute or method index
};

// ---------------------------------------------------------------------------------------
// ACSE: AARQ and AARE (62056-5-3 9.4, encoded in BER).

struct AarqParameters {
  // Mechanism id of 2.16.756.5.8.2.m: 0 none (no authentication fields), 1 LOW, 2 HIGH.
  uint8_t mechanism = 0;
  Bytes callingAuthenticationValue;  // password (LOW) or client challenge CtoS (HIGH)
  uint32_t conformance = kProposedConformance;
  uint16_t maxReceivePduSize = 0xFFFF;
};

// AARQ for the logical-name context without ciphering, with the InitiateRequest inside.
Bytes EncodeAarq(const AarqParameters& parameters);

struct Aare {
  uint8_t contextId = 0;         // last arc of 2.16.756.5.8.1.x; 1 = LN without ciphering
  uint8_t result = 0xFF;         // AssociationResult
  uint8_t diagnosticSource = 0;  // 1 acse-service-user, 2 acse-service-provider
  uint8_t diagnostic = 0;
  uint8_t mechanism = 0;                // mechanism id given back by the meter, 0 if absent
  Bytes respondingAuthenticationValue;  // StoC for HIGH
  // InitiateResponse; present only when hasInitiateResponse.
  bool hasInitiateResponse = false;
  uint8_t dlmsVersion = 0;
  uint32_t conformance = 0;
  uint16_t maxReceivePduSize = 0;
  uint16_t vaaName = 0;
  // A ConfirmedServiceError carried in the user information instead.
  bool hasServiceError = false;
  uint8_t serviceErrorService = 0;
  uint8_t serviceErrorChoice = 0;
  uint8_t serviceErrorValue = 0;
};

// Parses an AARE; unknown optional fields are skipped by their BER length.
// Returns 0, or an error code when the bytes are not a well-formed AARE.
int DecodeAare(const uint8_t* data, size_t size, Aare& out);

// InitiateResponse alone (08 ...), as the AARE's user information carries it.
int DecodeInitiateResponse(const uint8_t* data, size_t size, Aare& out);

// The InitiateRequest we send (01 ...).
Bytes EncodeInitiateRequest(uint32_t conformance, uint16_t maxReceivePduSize);

// ---------------------------------------------------------------------------------------
// GET/SET/ACTION requests (62056-5-3 9.3.4 - 9.3.9). `data` is one A-XDR encoded value.

// Selective access: selector and its encoded parameters, or none.
struct SelectiveAccess {
  uint8_t selector = 0;  // 0 = no selective access
  Bytes parameters;      // A-XDR encoded access parameters
};

// GET-Request-Normal.
Bytes EncodeGetRequestNormal(const Descriptor& attribute, const SelectiveAccess& access = {},
                             uint8_t invokeId = kInvokeIdAndPriority);

// GET-Request-Next asking for the block after blockNumber.
Bytes EncodeGetRequestNext(uint32_t blockNumber, uint8_t invokeId = kInvokeIdAndPriority);

// SET-Request-Normal.
Bytes EncodeSetRequestNormal(const Descriptor& attribute, const Bytes& data,
                             uint8_t invokeId = kInvokeIdAndPriority);

// SET-Request-With-First-Datablock (block 1) and SET-Request-With-Datablock (later blocks).
Bytes EncodeSetRequestFirstBlock(const Descriptor& attribute, bool lastBlock, const uint8_t* raw,
                                 size_t size, uint8_t invokeId = kInvokeIdAndPriority);
Bytes EncodeSetRequestBlock(bool lastBlock, uint32_t blockNumber, const uint8_t* raw, size_t size,
                            uint8_t invokeId = kInvokeIdAndPriority);

// Splits a SET of `data` into APDUs that each fit maxPduSize: one SET-Request-Normal when it
// fits, else SET requests with data blocks numbered from 1.
std::vector<Bytes> EncodeSetRequest(const Descriptor& attribute, const Bytes& data,
                                    size_t maxPduSize, uint8_t invokeId = kInvokeIdAndPriority);

// ACTION-Request-Normal; no parameter when `data` is null.
Bytes EncodeActionRequestNormal(const Descriptor& method, const Bytes* data,
                                uint8_t invokeId = kInvokeIdAndPriority);

// Selective access parameters of Profile generic buffers (62056-6-2 4.3.6).
// By entry (selector 2): {uint32 from, uint32 to, uint16 from column, uint16 to column}.
SelectiveAccess EntryAccess(uint32_t fromEntry, uint32_t toEntry, uint16_t fromColumn = 1,
                            uint16_t toColumn = 0);
// By range (selector 1): {restricting object {uint16 class, LN, int8 attribute, uint16 data
// index}, from date-time, to date-time, selected values = empty array (all columns)}.
// `from` and `to` are the 12 date-time octets, sent as octet-string(12).
SelectiveAccess RangeAccess(uint16_t restrictingClass, const std::array<uint8_t, 6>& logicalName,
                            int8_t attribute, uint16_t dataIndex,
                            const std::array<uint8_t, 12>& from, const std::array<uint8_t, 12>& to);

// ---------------------------------------------------------------------------------------
// Responses from the meter.

// One decoded GET/SET/ACTION response, exception response or confirmed-service error.
struct Response {
  uint8_t tag = 0;     // Tag*
  uint8_t choice = 0;  // Choice of the response, 0 for D8 / 0E
  uint8_t invokeId = 0;
  uint8_t result = 0;     // data-access-result or action-result; 0 = success
  bool lastBlock = true;  // GET with datablock / SET last-datablock
  uint32_t blockNumber = 0;
  bool hasData = false;   // a Data (GET normal, ACTION return) or raw block follows
  bool rawBlock = false;  // the data are one block of raw data (GET with datablock)
  size_t dataOffset = 0;  // offset of the Data or of the block's raw bytes; without data,
                          // the end of the header
  size_t dataSize = 0;    // size of the block's raw bytes (raw blocks only)
  // Exception response (D8) and ConfirmedServiceError (0E).
  uint8_t stateError = 0;
  uint8_t serviceError = 0;
  uint8_t serviceErrorValue = 0;
};

// Decodes the header of a response APDU. Returns 0, or an error code for a malformed or
// unsupported APDU. A refusing data-access or action result is no error here: the caller
// reads `result`.
int DecodeResponse(const uint8_t* data, size_t size, Response& out);

// Size of the SET request header in front of a datablock's raw data (length excluded).
size_t SetBlockHeaderSize(bool first);

}  // namespace apdu
}  // namespace cosem
