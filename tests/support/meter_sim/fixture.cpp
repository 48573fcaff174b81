/*
 * Turns the line-based description of a simulated meter into a Fixture. The text passes through
 * parseInto, which cuts comments, splits a line into words, calls itself for an include and hands
 * other directives to parseLine; attribute values go on to ValueParser, a small recursive parser.
 * The lines act in order on one shared Fixture: a column joins the last profile, a repeated attr
 * or profile replaces the earlier one, and tunnel rules pile up. parse and load fill a fresh
 * Fixture and move it to the caller after the last line succeeded, so a fault leaves the caller's
 * object as it was.
 */
#include "tests/support/meter_sim/fixture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cosem/bytebuffer.h"
#include "cosem/objects.h"

namespace meter_sim {

bool parseObis(const std::string& text, Obis& out) {
  return cosem::ParseLogicalName(text, out);
}

std::string obisText(const Obis& ln) {
  return cosem::LogicalNameToString(ln);
}

namespace {

// "YYYY-MM-DDThh:mm:ss" read as UTC.
bool parseUtc(const std::string& s, int64_t& out) {
  int y, mo, d, h, mi, se;
  char t;
  if (s.size() != 19 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &t, &h, &mi, &se) != 7 ||
      t != 'T' || y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0)
    return false;
  // The fields as a COSEM date-time (day of week, hundredths and deviation not specified).
  const std::array<uint8_t, cosem::DateTime::kSize> b{uint8_t(y >> 8), uint8_t(y), uint8_t(mo), uint8_t(d), 0xFF,
                                                       uint8_t(h), uint8_t(mi), uint8_t(se), 0xFF, 0x80, 0x00, 0x00};
  return cosem::DateTime(b).ToUnixUtc(out);
}

// Checks the length and each digit before converting, so `out` stays untouched on a fault: "0A0"
// fails for its odd length, "0G" for its G. An empty text passes, which is why callers that need
// bytes also test for empty or for an exact size.
bool parseHex(const std::string& s, Bytes& out) {
  if (s.size() % 2) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  out = cosem::FromHex(s);
  return true;
}

// Base 0 lets the prefix choose the notation: "16", "0x10" and "020" all give 16, so a leading
// zero means octal. strtoll reports overflow through errno alone, which is why it is cleared
// first, and *end catches text left after the number, as in "12x". `out` is written on success
// only.
bool parseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 0);
  if (errno || *end) return false;
  out = v;
  return true;
}

struct TypeName {
  const char* name;
  cosem::DLMS_DATA_TYPE type;
};
constexpr TypeName kIntegerTypes[] = {
    {"i8", cosem::DLMS_DATA_TYPE_INT8},     {"i16", cosem::DLMS_DATA_TYPE_INT16},
    {"i32", cosem::DLMS_DATA_TYPE_INT32},   {"i64", cosem::DLMS_DATA_TYPE_INT64},
    {"u8", cosem::DLMS_DATA_TYPE_UINT8},    {"u16", cosem::DLMS_DATA_TYPE_UINT16},
    {"u32", cosem::DLMS_DATA_TYPE_UINT32},  {"u64", cosem::DLMS_DATA_TYPE_UINT64},
    {"enum", cosem::DLMS_DATA_TYPE_ENUM},
};

bool integerType(const std::string& name, cosem::DLMS_DATA_TYPE& type) {
  for (const auto& t : kIntegerTypes)
    if (name == t.name) {
      type = t.type;
      return true;
    }
  return false;
}

// Builds an integer value of `type` holding v; false when v does not fit.
bool makeInteger(cosem::DLMS_DATA_TYPE type, int64_t v, cosem::Value& out) {
  // The range is tested before the cast, because narrowing would wrap quietly: 300 as UINT8 would
  // become 44. v is an int64_t, so INT64 needs no test and UINT64 just the one for the sign.
  switch (type) {
    case cosem::DLMS_DATA_TYPE_INT8: if (v < -128 || v > 127) return false; out = cosem::Value::Int8(int8_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_INT16: if (v < -32768 || v > 32767) return false; out = cosem::Value::Int16(int16_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_INT32: if (v < INT32_MIN || v > INT32_MAX) return false; out = cosem::Value::Int32(int32_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_INT64: out = cosem::Value::Int64(v); return true;
    case cosem::DLMS_DATA_TYPE_UINT8: if (v < 0 || v > 255) return false; out = cosem::Value::UInt8(uint8_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_ENUM: if (v < 0 || v > 255) return false; out = cosem::Value::Enum(uint8_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_UINT16: if (v < 0 || v > 65535) return false; out = cosem::Value::UInt16(uint16_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_UINT32: if (v < 0 || v > UINT32_MAX) return false; out = cosem::Value::UInt32(uint32_t(v)); return true;
    case cosem::DLMS_DATA_TYPE_UINT64: if (v < 0) return false; out = cosem::Value::UInt64(uint64_t(v)); return true;
    default: return false;
  }
}

// Recursive parser with one cursor, pos_, which the methods move forward past what they have read.
// s_ is a reference, so the text must outlive the parser; parseValue meets this by using a
// temporary parser within a single call.
class ValueParser {
 public:
  explicit ValueParser(const std::string& s) : s_(s) {}

  // Blanks after the value are allowed, which matters because the last field of an attr line keeps
  // its trailing blanks. Anything else is a fault, so "u8:5 6" is refused instead of being read as
  // 5.
  bool parse(cosem::Value& out, std::string& error) {
    if (!value(out, error, 0)) return false;
    skipBlanks();
    if (pos_ != s_.size()) {
      error = "unexpected text after the value: " + s_.substr(pos_);
      return false;
    }
    return true;
  }

 private:
  void skipBlanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }

  // A word up to a blank or a bracket.
  std::string word() {
    // Stopping at a closing bracket lets the last item of "{u8:1 u8:2}" end without a blank before
    // it. A colon does not end a word, so a time such as 23:30:00 stays whole. The result may be
    // empty; callers must cope with that.
    const size_t start = pos_;
    while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_])) && s_[pos_] != '}' &&
           s_[pos_] != ']')
      ++pos_;
    return s_.substr(start, pos_ - start);
  }

  // Without an opening quote the text is a plain word, so vis:abc works but cannot hold blanks.
  // Inside quotes everything up to the next quote counts; there is no escape, so a quote cannot be
  // part of the text.
  bool quoted(std::string& out, std::string& error) {
    if (pos_ >= s_.size() || s_[pos_] != '"') {
      out = word();
      return true;
    }
    const size_t end = s_.find('"', pos_ + 1);
    if (end == std::string::npos) {
      error = "unterminated text";
      return false;
    }
    out = s_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return true;
  }

  // Called with pos_ on the opening bracket. Items follow one another until `close`, and "{}"
  // gives a structure without items. A wrong closing bracket, as in "[u8:1}", is not taken as the
  // end: value() then looks for a type there and reports the fault.
  bool compound(char close, bool array, cosem::Value& out, std::string& error, int depth) {
    std::vector<cosem::Value> items;
    ++pos_;
    for (;;) {
      skipBlanks();
      if (pos_ >= s_.size()) {
        error = std::string("missing '") + close + "'";
        return false;
      }
      if (s_[pos_] == close) {
        ++pos_;
        break;
      }
      cosem::Value item;
      if (!value(item, error, depth + 1)) return false;
      items.push_back(std::move(item));
    }
    out = array ? cosem::Value::Array(std::move(items)) : cosem::Value::Structure(std::move(items));
    return true;
  }

  bool value(cosem::Value& out, std::string& error, int depth) {
    skipBlanks();
    // The outermost value has depth 0 and the items of a bracket one more than the bracket. The
    // test comes before the descent, so deeply nested text ends in a fault and not in an exhausted
    // stack.
    if (depth > cosem::kMaxNestingDepth) {
      error = "nesting too deep";
      return false;
    }
    if (pos_ >= s_.size()) {
      error = "value missing";
      return false;
    }
    if (s_[pos_] == '{') return compound('}', false, out, error, depth);
    if (s_[pos_] == '[') return compound(']', true, out, error, depth);
    const size_t start = pos_;
    while (pos_ < s_.size() && std::isalnum(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    // The type name is read as a whole run of letters and digits before it is compared, so "nullx"
    // is not taken for null. null is the one scalar without a colon and a body.
    const std::string type = s_.substr(start, pos_ - start);
    if (type == "null") {
      out = cosem::Value::Null();
      return true;
    }
    if (pos_ >= s_.size() || s_[pos_] != ':') {
      error = "value without a type at: " + s_.substr(start);
      return false;
    }
    ++pos_;
    std::string body;
    // Texts are read before the general word() below, since a quoted text may hold blanks and
    // brackets at which word() would stop.
    if (type == "vis" || type == "utf8") {
      if (!quoted(body, error)) return false;
      out = type == "vis" ? cosem::Value::VisibleString(body) : cosem::Value::Utf8String(body);
      return true;
    }
    body = word();
    cosem::DLMS_DATA_TYPE itype;
    int64_t n = 0;
    Bytes bytes;
    // A known integer type ends here with its own message. The later types fall through to the
    // common "bad value" fault at the end when their body does not fit, for example bool:2 or
    // oct:0.
    if (integerType(type, itype)) {
      if (!parseInt(body, n) || !makeInteger(itype, n, out)) {
        error = "bad " + type + " value: " + body;
        return false;
      }
      return true;
    }
    if (type == "bool" && (body == "0" || body == "1")) {
      out = cosem::Value::Boolean(body == "1");
      return true;
    }
    if (type == "f32" || type == "f64") {
      char* end = nullptr;
      const double d = std::strtod(body.c_str(), &end);
      // strtod accepts an empty text as 0 with *end at the terminator, so "f32:" needs the
      // separate test for empty.
      if (body.empty() || *end) {
        error = "bad number: " + body;
        return false;
      }
      out = type == "f32" ? cosem::Value::Float32(float(d)) : cosem::Value::Float64(d);
      return true;
    }
    if (type == "oct" && parseHex(body, bytes)) {
      out = cosem::Value::OctetString(bytes);
      return true;
    }
    if (type == "dt" || type == "datetime") {
      // The readable form is tried first, then raw hex. They cannot be confused: the readable form
      // needs dashes and colons, which parseHex refuses. The comma expression assigns dt and then
      // yields true.
      int64_t t = 0;
      cosem::DateTime dt;
      const bool ok = parseUtc(body, t) ? (dt = cosem::DateTime::FromUnixUtc(t), true)
                                        : parseHex(body, bytes) && cosem::DateTime::FromBytes(bytes.data(), bytes.size(), dt);
      if (ok) {
        // Meters send a date-time as octet-string(12); the date-time tag is the rarer form.
        out = type == "dt" ? cosem::Value::OctetString(dt.Data(), cosem::DateTime::kSize) : cosem::Value(dt);
        return true;
      }
    }
    error = "bad value: " + type + ":" + body;
    return false;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

// Gives at most maxWords words, the last one taking the rest of the line with its inner blanks.
// With a limit of 5, "attr 3 1.0.1.8.0.255 2 {u8:1 u8:2}" gives five words ending in "{u8:1
// u8:2}". A line of blanks gives none.
std::vector<std::string> splitWords(const std::string& line, size_t maxWords) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (words.size() + 1 < maxWords && in >> w) words.push_back(w);
  std::string rest;
  std::getline(in >> std::ws, rest);
  if (!rest.empty()) words.push_back(rest);
  return words;
}

bool parseMechanism(const std::string& s, cosem::DLMS_AUTHENTICATION& out) {
  if (s == "none") out = cosem::DLMS_AUTHENTICATION_NONE;
  else if (s == "low") out = cosem::DLMS_AUTHENTICATION_LOW;
  else if (s == "high") out = cosem::DLMS_AUTHENTICATION_HIGH;
  else return false;
  return true;
}

bool parseService(const std::string& s, Service& out) {
  if (s == "get") out = Service::Get;
  else if (s == "set") out = Service::Set;
  else if (s == "action") out = Service::Action;
  else return false;
  return true;
}

// `max` must fit into T, since the cast is not checked again: callers pass 127 for an int8_t
// attribute and 0xFFFF for a uint16_t class. On a fault `out` keeps its former value.
template <typename T>
bool parseUnsigned(const std::string& s, T& out, int64_t max) {
  int64_t v = 0;
  if (!parseInt(s, v) || v < 0 || v > max) return false;
  out = T(v);
  return true;
}

// Secrets are written as text, or as hex:<digits>.
bool parseSecret(const std::string& s, Bytes& out) {
  // A text secret that itself begins with "hex:" has to be written in hex, and so does one with
  // blanks, because the line is split into words before it gets here.
  if (s.rfind("hex:", 0) == 0) return parseHex(s.substr(4), out);
  out.assign(s.begin(), s.end());
  return true;
}

// "-" (a success without data), "error:N" (result 1..255), "silent" or the answer in hex.
bool parseTunnelReply(const std::string& s, TunnelReply& out) {
  // Starts from a clean reply, whose kind is Data, so "-" needs nothing more. An empty hex answer
  // is refused because "-" is the way to write that case.
  out = TunnelReply{};
  if (s == "-") return true;
  if (s == "silent") {
    out.kind = TunnelReply::Silent;
    return true;
  }
  if (s.rfind("error:", 0) == 0) {
    out.kind = TunnelReply::Error;
    return parseUnsigned(s.substr(6), out.result, 255) && out.result > 0;
  }
  return parseHex(s, out.data) && !out.data.empty() && out.data.size() <= Fixture::kMaxTunnelAnswer;
}

// One directive; false with a reason.
bool parseLine(const std::vector<std::string>& w, Fixture& fx, std::string& error) {
  // `w` must hold at least the directive's name; parseInto skips empty lines before calling. In
  // the conditions below the test of n stands first, so that || stops before reading a word that
  // is not there. Some directives write straight into fx before their last check, which does no
  // harm because parse and load drop fx on a fault.
  const std::string& d = w[0];
  const size_t n = w.size();
  auto bad = [&](const char* what) {
    error = std::string(what) + " in '" + d + "'";
    return false;
  };
  if (d == "server") {
    if (n != 3 || !parseUnsigned(w[1], fx.logicalAddress, 0x3FFF) || !parseUnsigned(w[2], fx.physicalAddress, 0x3FFF))
      return bad("expected: server LOGICAL PHYSICAL");
    return true;
  }
  if (d == "hdlc") {
    // parseUnsigned sets just the upper bound, so the lower one is tested once both numbers are
    // stored.
    if (n != 3 || !parseUnsigned(w[1], fx.maxInfoTx, 2030) || !parseUnsigned(w[2], fx.maxInfoRx, 2030) ||
        fx.maxInfoTx < 32 || fx.maxInfoRx < 32)
      return bad("expected: hdlc MAX_INFO_TX MAX_INFO_RX (32..2030)");
    return true;
  }
  if (d == "pdu-size") {
    if (n != 2 || !parseUnsigned(w[1], fx.pduSize, 0xFFFF) || fx.pduSize < 64)
      return bad("expected: pdu-size N (64..65535)");
    return true;
  }
  if (d == "conformance") {
    Bytes b;
    if (n != 2 || !parseHex(w[1], b) || b.size() != 3) return bad("expected: conformance HHHHHH");
    // The first byte is the highest: 00381D gives 0x00381D, the value a Fixture starts with.
    fx.conformance = (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2];
    return true;
  }
  if (d == "clock-runs") {
    if (n != 1) return bad("expected: clock-runs");
    fx.clockRuns = true;
    return true;
  }
  if (d == "hls-fail") {
    if (n != 2 || (w[1] != "null" && w[1] != "result")) return bad("expected: hls-fail null|result");
    fx.hlsFailAsNull = w[1] == "null";
    return true;
  }
  if (d == "kek") {
    if (n != 2 || !parseHex(w[1], fx.kek) || fx.kek.size() != 16) return bad("expected: kek <32 hex digits>");
    return true;
  }
  if (d == "tunnel-object") {
    // n is tested first so that w[1] is not read when missing; the next condition then reports the
    // fault. A logical name sets hasTunnel again, so a file can undo a "none" from an included
    // one.
    fx.hasTunnel = n != 2 || w[1] != "none";
    if (n != 2 || (fx.hasTunnel && !parseObis(w[1], fx.tunnelLn)))
      return bad("expected: tunnel-object LN|none");
    return true;
  }
  if (d == "tunnel-password") {
    Fixture::TunnelPassword t;
    if (n != 3 || !parseHex(w[1], t.head) || t.head.empty() || !parseObis(w[2], t.association))
      return bad("expected: tunnel-password HEAD ASSOCIATION_LN");
    fx.tunnelPasswords.push_back(t);
    return true;
  }
  if (d == "tunnel-archive") {
    Fixture::TunnelArchive a;
    Bytes archive;
    // The archive is one byte in hex, while the count is a number as parseInt reads it: "10" means
    // 0x10 as the archive but ten as the count.
    uint64_t entries = 0;
    if (n != 3 || !parseHex(w[1], archive) || archive.size() != 1 || !parseUnsigned(w[2], entries, 4095))
      return bad("expected: tunnel-archive ARCHIVE ENTRIES (ENTRIES up to 4095)");
    a.archive = archive[0];
    a.entries = int(entries);
    fx.tunnelArchives.push_back(a);
    return true;
  }
  if (d == "no-tunnel-password") {  // an included file's password command, unknown here
    Bytes head;
    if (n != 2 || !parseHex(w[1], head) || head.empty()) return bad("expected: no-tunnel-password HEAD");
    // Removes the entries whose head is equal byte for byte; a shared beginning is not enough.
    // Finding none is not a fault.
    auto& list = fx.tunnelPasswords;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Fixture::TunnelPassword& t) { return t.head == head; }),
               list.end());
    return true;
  }
  if (d == "association") {
    AssociationDef a;
    // The secret is read only when a fifth word exists, and low and high then insist on one that
    // is not empty. With none it may be left out.
    if (n < 4 || n > 5 || !parseObis(w[1], a.ln) || !parseUnsigned(w[2], a.client, 0x7F) ||
        !parseMechanism(w[3], a.mechanism) || (n == 5 && !parseSecret(w[4], a.secret)) ||
        (a.mechanism != cosem::DLMS_AUTHENTICATION_NONE && a.secret.empty()))
      return bad("expected: association LN CLIENT none|low SECRET|high SECRET");
    fx.associations.push_back(a);
    return true;
  }
  if (d == "attr") {
    AttributeKey key;
    cosem::Value v;
    if (n != 5 || !parseUnsigned(w[1], key.classId, 0xFFFF) || !parseObis(w[2], key.ln) ||
        !parseUnsigned(w[3], key.index, 127))
      return bad("expected: attr CLASS LN INDEX VALUE");
    // parseValue has already put its own reason into `error`, so bad() is not used here and the
    // detail survives.
    if (!parseValue(w[4], v, error)) return false;
    // Assigning through the key replaces an earlier value, so a file can include shared attributes
    // and then change single ones below.
    fx.attributes[key] = v;
    return true;
  }
  if (d == "profile") {
    ProfileDef p;
    // A period of 0 is refused because it would give all rows the same time.
    if (n != 5 || !parseObis(w[1], p.ln) || !parseUnsigned(w[2], p.rows, 10000000) || !parseUtc(w[3], p.start) ||
        !parseUnsigned(w[4], p.period, 0xFFFFFFFF) || p.period == 0)
      return bad("expected: profile LN ROWS YYYY-MM-DDThh:mm:ss PERIOD");
    // A profile after an include replaces the one of the same logical name, columns and all.
    fx.profiles.erase(std::remove_if(fx.profiles.begin(), fx.profiles.end(),
                                     [&](const ProfileDef& q) { return q.ln == p.ln; }),
                      fx.profiles.end());
    // Placed at the end, also when it replaces an earlier one, because the column lines that
    // follow go to the last profile.
    fx.profiles.push_back(p);
    return true;
  }
  if (d == "column") {
    ProfileColumn c;
    // A column belongs to the profile defined last, wherever that stood. An include between a
    // profile and its columns that defines a profile of its own would therefore draw the columns
    // to that one.
    if (fx.profiles.empty()) return bad("column before any profile");
    if (n < 5 || !parseUnsigned(w[1], c.classId, 0xFFFF) || !parseObis(w[2], c.ln) ||
        !parseUnsigned(w[3], c.attribute, 127))
      return bad("expected: column CLASS LN ATTR clock|TYPE BASE STEP");
    // The fifth field holds the rest of the line and is split again. Six is one more than the
    // longest form, "u8 10 1 mod 4", so a surplus word shows in the count and is refused.
    const std::vector<std::string> rest = splitWords(w[4], 6);
    if (rest.size() == 1 && rest[0] == "clock") {
      c.clock = true;
      c.type = cosem::DLMS_DATA_TYPE_OCTET_STRING;
    } else if (rest.size() == 3 && (rest[0] == "f32" || rest[0] == "f64")) {
      c.type = rest[0] == "f32" ? cosem::DLMS_DATA_TYPE_FLOAT32 : cosem::DLMS_DATA_TYPE_FLOAT64;
      char* end = nullptr;
      c.realBase = std::strtod(rest[1].c_str(), &end);
      // Kept before the second strtod moves `end`, or a fault in the base would go unseen.
      const bool base_ok = *end == '\0';
      c.realStep = std::strtod(rest[2].c_str(), &end);
      if (!base_ok || *end != '\0') return bad("expected: column CLASS LN ATTR f32|f64 BASE STEP");
    } else if ((rest.size() != 3 && rest.size() != 5) || !integerType(rest[0], c.type) ||
               !parseInt(rest[1], c.base) || !parseInt(rest[2], c.step) ||
               (rest.size() == 5 &&
                (rest[3] != "mod" || !parseInt(rest[4], c.modulo) || c.modulo < 1))) {
      return bad("expected: column CLASS LN ATTR clock|TYPE BASE STEP [mod N]");
    }
    fx.profiles.back().columns.push_back(c);
    return true;
  }
  if (d == "tunnel") {
    TunnelRule r;
    // With a wrong word count cmd stays empty and the test of n below reports it. The star is
    // taken off before the hex check, which would refuse it: "EF01*" becomes the two bytes EF 01
    // with prefix set.
    std::string cmd = n == 3 ? w[1] : "";
    if (!cmd.empty() && cmd.back() == '*') {
      r.prefix = true;
      cmd.pop_back();
    }
    if (n != 3 || !parseHex(cmd, r.command) || !parseTunnelReply(w[2], r.reply))
      return bad(
          "expected: tunnel COMMAND[*] ANSWER|-|error:RESULT|silent (answer up to 2048 bytes)");
    fx.tunnel.push_back(r);
    return true;
  }
  if (d == "tunnel-store") {
    // The stored bytes live in reply.data and may be left out, which gives a store that starts
    // empty. The head is required, since reads and writes are told apart by what follows it.
    TunnelRule r;
    r.stored = true;
    if (n < 2 || n > 3 || !parseHex(w[1], r.command) || r.command.empty() ||
        (n == 3 &&
         (!parseHex(w[2], r.reply.data) || r.reply.data.size() > Fixture::kMaxTunnelAnswer)))
      return bad("expected: tunnel-store HEAD [DATA]");
    fx.tunnel.push_back(r);
    return true;
  }
  if (d == "tunnel-secret") {
    Bytes head;
    if (n != 2 || !parseHex(w[1], head) || head.empty()) return bad("expected: tunnel-secret HEAD");
    // Adds to the heads a Fixture starts with; it does not replace them.
    fx.tunnelSecrets.push_back(head);
    return true;
  }
  if (d == "method") {
    AttributeKey key;
    if (n != 4 || !parseUnsigned(w[1], key.classId, 0xFFFF) || !parseObis(w[2], key.ln) ||
        !parseUnsigned(w[3], key.index, 127) || key.index < 1)
      return bad("expected: method CLASS LN INDEX");
    fx.methods.push_back(key);
    return true;
  }
  if (d == "error") {
    ErrorRule r;
    if (n != 5 || !parseService(w[1], r.service) || !parseObis(w[2], r.ln) || !parseUnsigned(w[3], r.index, 127))
      return bad("expected: error get|set|action LN INDEX RESULT|exception");
    // kException is -1, outside the 1..255 that a written result may have, so the two cannot
    // clash.
    if (w[4] == "exception") r.result = ErrorRule::kException;
    else if (!parseUnsigned(w[4], r.result, 255) || r.result == 0) return bad("result must be 1..255 or exception");
    fx.errors.push_back(r);
    return true;
  }
  error = "unknown directive '" + d + "'";
  return false;
}

}  // namespace

bool parseValue(const std::string& text, cosem::Value& out, std::string& error) {
  return ValueParser(text).parse(out, error);
}

namespace {

// The first file has depth 0 and may lead to eight further levels. A file that includes itself
// thus ends with a fault instead of endless recursion.
constexpr int kMaxIncludeDepth = 8;

std::string joinPath(const std::string& dir, const std::string& name) {
  if (name.empty() || name[0] == '/' || dir.empty()) return name;
  return dir + "/" + name;
}

// A bare file name gives "." and not an empty text, because parseInto takes an empty baseDir as
// text without a file and refuses its includes.
std::string dirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream f(path);
  if (!f) return false;
  std::ostringstream all;
  all << f.rdbuf();
  text = all.str();
  return true;
}

// Parses `text` into `fx`; `where` prefixes a fault ("" for text without a file).
bool parseInto(const std::string& text, Fixture& fx, std::string& error, const std::string& baseDir,
               const std::string& where, int depth) {
  // An include passes the same fx down, so its lines work as if they stood in place of the include
  // line. The line number is local to the call and starts again for an included file.
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fault = [&](const std::string& why) {
    error = where + "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    bool quoted = false;  // '#' inside a text value is part of it
    for (size_t i = 0; i < line.size(); ++i) {
      // The state starts afresh on each line, so a forgotten quote cannot hide comments further
      // down. In vis:"a#b" # note the first # stays and the second cuts the line.
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.erase(i);
        break;
      }
    }
    // "attr" and "column" keep the rest of the line as one field (a value may hold blanks).
    std::vector<std::string> words = splitWords(line, 2);
    if (words.empty()) continue;
    if (words[0] == "include") {
      words = splitWords(line, 16);
      if (words.size() != 2) return fault("expected: include FILE in 'include'");
      if (baseDir.empty()) return fault("include outside a fixture file");
      if (depth >= kMaxIncludeDepth) return fault("includes nested too deep (a loop?)");
      const std::string path = joinPath(baseDir, words[1]);
      std::string included;
      if (!readFile(path, included)) return fault("cannot open " + path);
      // A fault inside the included file names that file and its line.
      if (!parseInto(included, fx, error, dirOf(path), path + ": ", depth + 1)) return false;
      continue;
    }
    // 16 is well above the five words of the longest other directive, so surplus words stay
    // separate and the word counts in parseLine catch them.
    const size_t fields = words[0] == "attr" || words[0] == "column" ? 5 : 16;
    words = splitWords(line, fields);
    std::string why;
    if (!parseLine(words, fx, why)) return fault(why);
  }
  return true;
}

}  // namespace

bool Fixture::parse(const std::string& text, Fixture& out, std::string& error,
                    const std::string& baseDir) {
  // Starts from the defaults in the header and not from what `out` held, so two calls do not add
  // up; files are combined through include.
  Fixture fx;
  if (!parseInto(text, fx, error, baseDir, "", 0)) return false;
  out = std::move(fx);
  return true;
}

bool Fixture::load(const std::string& path, Fixture& out, std::string& error) {
  std::string text;
  if (!readFile(path, text)) {
    error = "cannot open " + path;
    return false;
  }
  Fixture fx;
  if (!parseInto(text, fx, error, dirOf(path), path + ": ", 0)) return false;
  out = std::move(fx);
  return true;
}

}  // namespace meter_sim
