#pragma once

// Values of the firmware update conversation.

#include <QByteArray>
#include <cstdint>

// The device the image goes into; the item data of the page's target combo.
enum class Firmware_Target : int {
    main_controller = 0,
    measuring_chip = 1,
    external_module = 2,
    radio_module = 3,
};

enum class Update_Kind : int {
    bootloader = 0,
    plain = 1,
    talmirfix = 2,
};

// The last packet of a packet-wise write.
enum class Current_Bootloader_Action : int {
    reset_indexes = 0,
    clear_area = 1,
    write_header = 2,
    write_block = 3,
    write_end_byte = 4,
    apply_bootloader = 5,
    restarting = 6,
    request_needed_index = 7,
    check_comparing_crc = 8,
    read_header = 9,
};

// One packet of a differential list.
struct fw_packet
{
    uint32_t meter_number = 0;
    int sequence = -1;
    QByteArray packet;
    QByteArray expected_answer; // may be empty
};
