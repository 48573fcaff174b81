#pragma once

// Numbers in the bytes of commands and answers. A byte beyond the end of an answer reads as 0,
// so a short answer gives zero fields instead of a read past its buffer.

#include <QByteArray>
#include <cstdint>

uint8_t byte_at(const QByteArray &bytes, int at);
// `count` bytes from `at` (at most 4), most or least significant first.
uint32_t be_at(const QByteArray &bytes, int at, int count);
uint32_t le_at(const QByteArray &bytes, int at, int count);

// The low `count` bytes of `value` (at most 8), most or least significant first.
void append_be(QByteArray &out, uint64_t value, int count);
void append_le(QByteArray &out, uint64_t value, int count);
