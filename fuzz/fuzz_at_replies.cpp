// The AT replies the serial connectors cut out of their reply buffers: the v5 radio modem's
// dialogue, the remote display's answers and the meter scanner's, as the port delivers them
// (each chunk appended with append_at_text, the buffer read, cleared once a reply is acted on).
// Input: byte 0 picks the reader (v5, display, scanner: its value mod 3), byte 1 bit 0 the form.
// Raw: chunks [length][bytes]. Replies: byte 2 gives their count (mod 16), each reply is
// [kind][value, 4 bytes] written as the device writes it; the rest are split points (1..64).
// Checks: the buffer never exceeds at_buffer_cap; a packet id or status taken from a reply is
// a number its text holds; replies the device writes, each sent once the connector has acted
// on the one before, give the replies' own kinds, numbers and texts, in order, whether each
// arrives in one chunk or split anywhere (a reply acted on before its end may share a chunk
// with the next one, as when the connector answers its echo). The scanner's poll timer does
// not wait for an answer, so two of its replies can share a chunk and are handed on as one;
// that is its dialogue's, and the model leaves it out.
#include "common/constants.h"
#include "connection/at_commands.h"
#include "connection/at_replies.h"
#include "fuzz/fuzz_support.h"

#include <vector>

namespace {

enum Reader { V5 = 0, Display = 1, Scanner = 2 };

// What a reader answered, in one form for the three.
struct Got {
  int kind = 0;
  uint number = 0;
  QByteArray text;
  bool operator==(const Got& o) const {
    return kind == o.kind && number == o.number && text == o.text;
  }
};

Got read(Reader reader, const QByteArray& buffer) {
  switch (reader) {
    case V5: {
      const V5Answer a = read_v5_reply(buffer);
      return {int(a.kind), a.number, QByteArray()};
    }
    case Display: {
      const DisplayReply a = read_display_reply(buffer);
      return {int(a.kind), 0, a.answer};
    }
    default: {
      const ScannerReply a = read_scanner_reply(buffer);
      return {int(a.kind), 0, a.answer};
    }
  }
}

// None is 0 in each reader's kinds.
bool acted(const Got& g) { return g.kind != 0; }

// One chunk as the connector takes it; true when a reply was acted on.
bool deliver(Reader reader, QByteArray& buffer, const QByteArray& chunk, std::vector<Got>& got) {
  append_at_text(buffer, chunk);
  fuzz::check(buffer.size() <= at_buffer_cap);
  const Got g = read(reader, buffer);
  if (!acted(g)) return false;
  if (reader == V5 && g.number != 0) fuzz::check(buffer.contains(QByteArray::number(g.number)));
  got.push_back(g);
  buffer.clear();
  return true;
}

void raw(Reader reader, fuzz::Input& in) {
  QByteArray buffer;
  std::vector<Got> got;
  for (int i = 0; i < 256 && !in.empty(); ++i) deliver(reader, buffer, in.chunk(), got);
}

struct Reply {
  QByteArray text;
  Got expected;
};

QByteArray dec(uint v) { return QByteArray::number(v); }

Reply v5_reply(uint8_t kind, uint32_t value) {
  const QByteArray ok = "\r\n\r\nOK\r\n";
  switch (kind % 7) {
    case 0: return {at_echo_ok_reply, {int(V5Reply::EchoOk), 0, {}}};
    case 1: return {"AT+SR_MODE=2" + ok, {int(V5Reply::SrMode), 0, {}}};
    case 2: return {"AT+SEND=EF01\r\n" + dec(value) + ok, {int(V5Reply::SendAck), value, {}}};
    case 3:
      return {"AT+SEND_STATUS." + dec(kind >> 3) + "=?\r\n" + dec(value) + ok,
              {int(V5Reply::SendStatus), value, {}}};
    case 4: return {"AT+USER.0=1" + ok, {int(V5Reply::DongleMode), 0, {}}};
    case 5: return {"AT_PARAM_ERROR\r\n", {int(V5Reply::ParamError), 0, {}}};
    default:
      return {QByteArray::fromStdString(at_mode_passphrase) + "\r\n",
              {int(V5Reply::Escape), 0, {}}};
  }
}

Reply display_reply(uint8_t kind, uint32_t value) {
  static const int queries[] = {
      DISPLAY_AT_GET_ID,       DISPLAY_AT_GET_SERVER_ID,     DISPLAY_AT_GET_SERVER_KEY,
      DISPLAY_AT_GET_FLAGS,    DISPLAY_AT_GET_LUMO_SETTINGS, DISPLAY_AT_GET_LAST_PACKET,
      DISPLAY_AT_SET_SERVER_ID};
  switch (kind % 3) {
    case 0: return {at_echo_ok_reply, {DisplayReply::Answer, 0, {}}};
    case 1: {
      QByteArray echo = display_at_commands.value(queries[(kind >> 2) % 7]);
      if (!echo.endsWith(at_line_end))
        echo += dec(value) + at_line_end;  // a setter's echo holds its value
      const QByteArray data = dec(value) + at_line_end + at_line_end;
      return {echo + data + at_ok_reply, {DisplayReply::Answer, 0, echo + data}};
    }
    default: return {display_at_commands.value(DISPLAY_AT_RESET), {DisplayReply::Reset, 0, {}}};
  }
}

Reply scanner_reply(uint8_t kind, uint32_t value) {
  const QByteArray ok = "\r\n\r\nOK\r\n";
  const QByteArray receive = display_at_commands.value(DISPLAY_AT_GET_LAST_PACKET);
  switch (kind % 7) {
    case 0: return {at_echo_ok_reply, {ScannerReply::EchoOk, 0, {}}};
    case 1: return {"AT+USER.1=1" + ok, {ScannerReply::ScannerOn, 0, {}}};
    case 2: return {"AT+USER.1=0" + ok, {ScannerReply::ScannerOff, 0, {}}};
    case 3: {
      const QByteArray reset = "AT+RESET" + ok;
      return {reset, {ScannerReply::Reset, 0, reset}};
    }
    case 4: {
      // A beacon: 7 bytes as hex text.
      const QByteArray packet = QByteArray::number(value, 16).toUpper().rightJustified(14, '0');
      return {receive + packet + at_line_end + at_ok_reply,
              {ScannerReply::Data, 0, receive + packet + at_line_end}};
    }
    case 5: return {receive + "AT_EMPTY_ERROR\r\n", {ScannerReply::Empty, 0, {}}};
    default: return {"AT_PARAM_ERROR\r\n", {ScannerReply::ParamError, 0, {}}};
  }
}

void replies(Reader reader, fuzz::Input& in) {
  std::vector<Reply> list;
  const int count = in.byte() % 16;
  for (int i = 0; i < count; ++i) {
    const uint8_t kind = in.byte();
    const uint32_t value = uint32_t(in.u16()) << 16 | in.u16();
    list.push_back(reader == V5        ? v5_reply(kind, value)
                   : reader == Display ? display_reply(kind, value)
                                       : scanner_reply(kind, value));
  }
  // Each in a chunk of its own.
  QByteArray buffer;
  std::vector<Got> whole;
  for (const Reply& r : list) {
    fuzz::check(deliver(reader, buffer, r.text, whole));
    fuzz::check(whole.back() == r.expected);
  }
  // Split anywhere, the next reply held back until the connector has acted.
  QByteArray stream;
  std::vector<int> ends;
  for (const Reply& r : list) {
    stream += r.text;
    ends.push_back(stream.size());
  }
  buffer.clear();
  std::vector<Got> split;
  int pos = 0;
  while (pos < stream.size() && split.size() < list.size()) {
    const int limit = ends[split.size()];
    fuzz::check(pos < limit);  // the awaited reply came whole and was not acted on
    const int n = std::min(in.empty() ? limit - pos : 1 + in.byte() % 64, limit - pos);
    deliver(reader, buffer, stream.mid(pos, n), split);
    pos += n;
  }
  fuzz::check(split == whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const Reader reader = Reader(in.byte() % 3);
  if (in.byte() & 1)
    replies(reader, in);
  else
    raw(reader, in);
  return 0;
}
