#pragma once

// Image headers and the packets of the firmware update conversation. Header fields, the
// plain block index and its CRC go low byte first; sequence numbers, offsets and addresses
// of the D family high byte first.

#include "firmware/fw_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

constexpr int fw_header_size = 20;
constexpr int plain_block_size = 80;
constexpr uint32_t bootloader_start_address = 0x08000000u;
// A D-family offset has 21 bits (bits 16-20 share a byte with the packet kind).
constexpr uint32_t max_d_family_image_size = 0x200000u;
// The plain block index has 16 bits.
constexpr int max_plain_blocks = 65536;

// The 20-byte header for the kind: the bootloader header starts at 0x08000000 and mixes the
// bootloader constant into its check word; the others start at `start_address`.
QByteArray build_image_header(Update_Kind kind, uint32_t start_address, const QByteArray &image,
                              uint16_t bootloader_constant = 0);
// The plain transfer image: a plain header followed by the file.
QByteArray build_plain_image(uint32_t start_address, const QByteArray &file);

// Plain family block k: EF 31 FF, index, CRC-16/X.25 of the block, the block.
QByteArray plain_block_packet(uint16_t index, const QByteArray &block);

// D family; `cmd` is the target's write (or read-header) code.
QByteArray d_clear_packet(uint8_t cmd);
QByteArray d_header_packet(uint8_t cmd, uint16_t sequence, const QByteArray &header);
QByteArray d_data_packet(uint8_t cmd, uint16_t sequence, uint32_t offset, const QByteArray &block);
QByteArray d_end_packet(uint8_t cmd, uint16_t sequence, uint32_t last_offset);
QByteArray d_check_packet(uint8_t cmd, uint16_t sequence, bool and_restart);
QByteArray d_needed_index_packet(uint8_t cmd);
QByteArray d_read_header_packet(uint8_t cmd, uint32_t address);

// Progress of a block-wise write once `blocks_sent` blocks are out.
int fw_block_progress(uint32_t blocks_sent, int image_size, int block_size);
// The plain packet of block `index` of a transfer image; empty when the image is used up.
QByteArray plain_block_at(const QByteArray &image, uint32_t index);

// Answers ----------------------------------------------------------------------------------

// "EE 00 …" (at least 10 bytes): the meter id (bytes 6-9) and its version text, the digits of
// bytes 2 and 5 dotted as a.b.c.d. False for any other answer.
bool parse_identification(const QByteArray &answer, uint32_t *id, QString *version);

// The log text of a plain-family block the device refused (EF 31 status 1 and up): a CRC
// mismatch (1), a block longer than `block_size` (3), else the status code.
QString plain_block_error_text(uint8_t status, int block_size);

// The log text of a failed plain-family verification (EF 32 status 1 and up).
QString plain_verification_error_text(uint8_t status);

// Packets in the update logs: upper-case hexadecimal, a space between bytes.
QString fw_hex_text(const QByteArray &bytes);

// Answer to the needed-index request, D4 80 80 hi lo: hi lo is the last sequence number the
// device has. Unknown when too short; undetermined when not 80 80, FF FF, or beyond the image.
enum class Needed_Index { unknown_packet, undetermined, found };
Needed_Index parse_needed_index(const QByteArray &answer, int image_size, int block_size,
                                int *needed_sequence);

// Where a write carries on once the device names the sequence it needs next. Sequence 1 is
// the clear packet and 2 the header: below 4 the write starts over, else at block needed - 3.
struct Fw_Resume_Point
{
    bool from_start = true;
    uint32_t block_index = 0;
    uint32_t offset = 0;
};
Fw_Resume_Point fw_resume_point(int needed_sequence, int block_size);

// The header a read-header answer carries from byte 2 on, against the image's own.
enum class Stored_Header { absent, own, other };
Stored_Header classify_stored_header(const QByteArray &answer, const QByteArray &own, bool zeros_mean_absent);

// A run of bytes in which the new image differs from the old one.
struct fw_piece
{
    int offset = 0;
    int length = 0;
};
// The pieces of `new_image` that differ from `old_image`: equal runs shorter than 32 bytes
// stay inside a piece; bytes past the end of the old image count as different.
QList<fw_piece> differing_pieces(const QByteArray &new_image, const QByteArray &old_image);

// The differential packet list (target-0 codes whatever the target). False, with the list
// left empty, when the new image does not fit the packet fields.
bool build_differential_packets(const QByteArray &new_image, const QByteArray &old_image,
                                uint32_t start_address, uint32_t meter_number, QList<fw_packet> *packets);
