#pragma once

// Frames out of a byte stream: HDLC frames (IEC 62056-46 format type 3, delimited by their
// length field, no byte stuffing) and the maker's pseudo-HDLC frames. Noise before a frame
// and a flag whose length does not end on a flag are dropped, so the stream resynchronises;
// several frames in one chunk come out one by one; the buffer never grows past a cap.

#include <QByteArray>

class FrameReassembler
{
public:
    // Longest frame the 11-bit length field allows, flags included.
    static constexpr int max_frame = 0x7FF + 2;
    // Bytes kept while waiting for the rest of a frame.
    static constexpr int max_buffer = 2 * max_frame;

    void append(const QByteArray &bytes);
    void clear() { buffer.clear(); }
    bool empty() const { return buffer.isEmpty(); }
    int size() const { return buffer.size(); }

    // The next complete HDLC frame, flags included; false while none is complete.
    bool next_hdlc_frame(QByteArray &frame);
    // The next complete pseudo-HDLC frame and its payload; fcs_ok tells whether its check
    // sequence matched. False while none is complete.
    bool next_pseudo_frame(QByteArray &frame, QByteArray &payload, bool &fcs_ok);

private:
    void drop_to_flag(int from, const char *what);

    QByteArray buffer;
};
