// Byte strings and checksums: numbers as little-endian byte strings (texts whose
// characters are the bytes 0..255), hexadecimal text and the 16-bit checksum of names.
#pragma once

#include "core/value.h"

#include <QString>

// CRC-16/ARC of a text over its Windows-1251 bytes (the form the stored checksums of
// names were made over; characters outside that page count as "?"), of a number's Hex
// text, and 0 for any other value.
int ChkVal(const Value& value);

// "0x" and eight upper-case hexadecimal digits of the number taken as 32 bits.
QString Hex(const Value& number);

// The number as an unsigned 32-bit value, least significant byte first, padded with
// zero bytes or cut to `length` (default 4). Throws ExpressionError for a length past
// the engine's text limit.
QString B2C(const Value& number, const Value& length = Value());

// The number whose bytes, least significant first, are the first four of the string;
// four bytes read as a signed 32-bit value.
qint64 C2B(const QString& bytes);

// B2C with length 4. (Named DWord in C++: DWORD is a type on Windows builds.)
QString DWord(const Value& number);

// Two bytes of a number 0..65535, least significant first.
QString SWord(const Value& number);
