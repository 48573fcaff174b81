// The modem board's replies: the framed TCP protocol (reassembled across chunks split at the
// input's points) and the AT replies of its serial dialogue, both through the board's page
// reading its settings.
// Input: byte 0 picks the dialogue (bit 0: serial). TCP: records [kind][length][bytes], kind
// bit 0 raw bytes, else a sound reply frame holding id (2 bytes), result and payload; then
// the split points. Serial: each record [length][bytes] answers the command at the head.
#include "fuzz/fuzz_support.h"
#include "modem/km470_tcp_protocol.h"
#include "modem/km470_wgt.h"

namespace {

using tcp_zul1::KM470_TCP_Protocol;
using tcp_zul1::ReplyDecoder;
using tcp_zul1::ReplyFrame;

KM470Wgt &page()
{
    static KM470Wgt *p = [] {
        fuzz::ensure_application();
        auto *w = new KM470Wgt;
        w->km470_connected();
        return w;
    }();
    return *p;
}

// The reply form of a frame: the board's start and end marks around the request's content.
QByteArray reply_frame(uint16_t id, uint8_t result, const QByteArray &payload)
{
    QByteArray f = KM470_TCP_Protocol::encode_frame(id, result, payload);
    f = f.mid(3, f.size() - 6); // without 00 98 01 and 98 02 00
    return QByteArray::fromHex("9803") + f + QByteArray::fromHex("9804");
}

bool same(const ReplyFrame &a, const ReplyFrame &b)
{
    return a.good == b.good && a.id == b.id && a.result == b.result && a.payload == b.payload;
}

void tcp(fuzz::Input &in)
{
    QByteArray stream;
    const int records = in.byte() % 8;
    for (int r = 0; r < records; ++r) {
        const uint8_t kind = in.byte();
        const QByteArray bytes = in.chunk();
        if (kind & 1) {
            stream += bytes;
            continue;
        }
        fuzz::Input frame_in(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        const uint16_t id = frame_in.u16();
        const uint8_t result = frame_in.byte();
        const QByteArray payload = frame_in.rest();
        const QByteArray frame = reply_frame(id, result, payload);
        // A sound frame alone decodes to what was framed.
        ReplyDecoder alone;
        const std::vector<ReplyFrame> got = alone.feed(frame);
        fuzz::check(got.size() == 1 && got[0].good && got[0].id == id && got[0].result == result
                    && got[0].payload == payload);
        stream += frame;
    }
    // The stream split anywhere decodes to the same frames as the stream whole.
    ReplyDecoder whole;
    const std::vector<ReplyFrame> expected = whole.feed(stream);
    ReplyDecoder split;
    std::vector<ReplyFrame> pieces;
    QList<QByteArray> chunks;
    int pos = 0;
    while (pos < stream.size()) {
        const int n = in.empty() ? stream.size() - pos : 1 + in.byte() % 64;
        chunks.append(stream.mid(pos, n));
        pos += n;
    }
    for (const QByteArray &c : chunks)
        for (const ReplyFrame &f : split.feed(c))
            pieces.push_back(f);
    fuzz::check(pieces.size() == expected.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        fuzz::check(same(pieces[i], expected[i]));

    KM470Wgt &p = page();
    p.km470_disconnected();
    p.km470_connected();
    p.set_tcp_mode(true);
    p.read_km470_info();
    for (const QByteArray &c : chunks)
        p.data_from_km470_read(c);
}

void serial(fuzz::Input &in)
{
    KM470Wgt &p = page();
    p.km470_disconnected();
    p.km470_connected();
    p.set_tcp_mode(false);
    p.read_km470_info();
    while (!in.empty())
        p.data_from_km470_read(in.chunk());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    if (in.byte() & 1)
        serial(in);
    else
        tcp(in);
    return 0;
}
