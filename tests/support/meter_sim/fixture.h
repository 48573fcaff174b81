#pragma once
// What the simulated meter holds: addresses, link limits, associations with their
// secrets, attribute values, generated profiles, the tunnel's script and the errors to
// answer. Read from a small line-oriented text file (see fixtures/meter.fixture and
// fixtures/README.md); `include FILE` reads shared lines from another file.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cosem/axdr.h"
#include "cosem/enums.h"

namespace meter_sim {

using Bytes = std::vector<uint8_t>;
using Obis = std::array<uint8_t, 6>;

// "a.b.c.d.e.f" with six decimal numbers 0..255.
bool parseObis(const std::string& text, Obis& out);
std::string obisText(const Obis& ln);

enum class Service { Get, Set, Action };

// One association object (class 15) and the client SAP it serves.
struct AssociationDef {
  Obis ln{};
  uint8_t client = 0x10;
  cosem::DLMS_AUTHENTICATION mechanism = cosem::DLMS_AUTHENTICATION_NONE;
  Bytes secret;  // LOW password or HIGH (mechanism 2) secret
};

// One column of a generated profile: a clock column holds the row's time, a counter
// column base + row * step in the given type (f32/f64: realBase + row * realStep).
struct ProfileColumn {
  uint16_t classId = 0;
  Obis ln{};
  int8_t attribute = 2;
  uint16_t dataIndex = 0;
  bool clock = false;
  cosem::DLMS_DATA_TYPE type = cosem::DLMS_DATA_TYPE_UINT32;
  int64_t base = 0;
  int64_t step = 1;
  int64_t modulo = 0;  // > 0: base + (row * step) % modulo (event codes going round)
  double realBase = 0;
  double realStep = 0;
};

// A profile generic (class 7) whose buffer is generated: row i is captured at
// start + i * period (Unix seconds, UTC).
struct ProfileDef {
  Obis ln{};
  uint32_t rows = 0;
  int64_t start = 0;
  uint32_t period = 1800;
  std::vector<ProfileColumn> columns;
};

// What the tunnel gives back for one command: the answer bytes after a success (an empty
// answer is a success without data), a result code instead, or no reply at all.
struct TunnelReply {
  enum Kind { Data, Error, Silent };
  Kind kind = Data;
  Bytes data;
  int result = 0;  // Data-Access-Result for Error
};

// A command of the maker's protocol written to the tunnel object and its answer.
// A stored rule keeps data: the head alone reads (answer: head + data), the head followed by
// more bytes writes them (answer: head + the new data), so a value written is read back.
struct TunnelRule {
  Bytes command;
  bool prefix = false;  // the command only has to start with these bytes
  bool stored = false;
  TunnelReply reply;  // for a stored rule: Data holds the stored bytes
};

// A result code the meter gives for one attribute or method instead of the value.
struct ErrorRule {
  Service service = Service::Get;
  Obis ln{};
  int index = 0;      // attribute or method
  int result = 0;     // Data-Access-Result / Action-Result, or kException
  static constexpr int kException = -1;  // answer with an ExceptionResponse
};

struct AttributeKey {
  uint16_t classId = 0;
  Obis ln{};
  int index = 0;
  bool operator<(const AttributeKey& o) const {
    if (classId != o.classId) return classId < o.classId;
    if (ln != o.ln) return ln < o.ln;
    return index < o.index;
  }
};

struct Fixture {
  uint16_t logicalAddress = 1;
  uint16_t physicalAddress = 17;
  uint16_t maxInfoTx = 128;  // the meter's own HDLC limits, before negotiation
  uint16_t maxInfoRx = 128;
  uint16_t pduSize = 512;    // server max receive PDU, also the GET block size
  uint32_t conformance = 0x00381D;  // attr0-get, block get and set, get, set, selective access, action
  bool hlsFailAsNull = false;  // a wrong pass 3 answers success with null-data, not a result code
  bool clockRuns = false;  // the clock's time (8 0.0.1.0.0.255 2) goes on from its value
  Obis tunnelLn{{0, 0, 96, 1, 254, 255}};
  bool hasTunnel = true;  // false for a meter without the maker's tunnel (tunnel-object none)
  Bytes kek;  // key-encryption key for global key transfer
  std::vector<AssociationDef> associations;
  std::map<AttributeKey, cosem::Value> attributes;
  std::vector<ProfileDef> profiles;
  std::vector<TunnelRule> tunnel;  // a later rule wins over an earlier one
  // Tunnel commands that carry a secret (the maker's password commands): the trace masks
  // what follows the head, in the command and in its answer.
  std::vector<Bytes> tunnelSecrets{{0xEF, 0x22}, {0xEF, 0x23}};
  // Tunnel commands that read and write an association's secret (tunnel-password): the head
  // alone reads it, the head and a password writes it, so that the next association needs it.
  struct TunnelPassword {
    Bytes head;
    Obis association{};
  };
  std::vector<TunnelPassword> tunnelPasswords;
  // Archives of the maker's protocol of any length (tunnel-archive): the archive-info
  // answer and every record, generated.
  struct TunnelArchive {
    uint8_t archive = 0;
    int entries = 0;
  };
  std::vector<TunnelArchive> tunnelArchives;
  std::vector<ErrorRule> errors;
  // Methods the meter accepts without acting (only recorded), beside those it acts on.
  std::vector<AttributeKey> methods;

  static constexpr size_t kMaxTunnelAnswer = 2048;

  // Parses the text; on a fault returns false with "line N: what" in `error`. An `include`
  // is read relative to `baseDir` (none given: include is refused).
  static bool parse(const std::string& text, Fixture& out, std::string& error,
                    const std::string& baseDir = {});
  // Reads a file; a fault names the file: "PATH: line N: what" (the included file's path
  // for a fault inside an included file).
  static bool load(const std::string& path, Fixture& out, std::string& error);
};

// One value in the fixture's notation: null, bool:1, i8:-2 … u64:5, enum:30, f32:1.5,
// f64:2.5, oct:0A0B, vis:"text", utf8:"text", dt:2024-01-31T23:30:00 (UTC; day of week,
// hundredths and deviation not specified) or dt:<24 hex digits> as octet-string(12), the
// same after datetime: with the date-time tag (0x19), {structure items},
// [array items]. False with a reason on a fault.
bool parseValue(const std::string& text, cosem::Value& out, std::string& error);

}  // namespace meter_sim
