#pragma once

// Hex dumps of HDLC frames with their secrets as asterisks: the calling and responding
// authentication values of AARQ/AARE, the HLS pass 3 response and every parameter of a
// method on an Association LN or Security setup, and a SET of an Association LN secret.

#include <QByteArray>
#include <QString>

// Upper-case hex pairs separated by blanks, each secret byte shown as "**". With
// secret_request every parameter byte after the request's object descriptor is masked, and
// so is the whole information field of a frame that continues a segmented request.
QString masked_frame_hex(const QByteArray &frame, bool secret_request = false);

// A BER length field at `at`, before `end`: its size and the length it gives; false when it
// does not fit.
bool ber_length(const QByteArray &f, int at, int end, int &field, int &length);
