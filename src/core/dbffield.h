// DbfField: one column of a DBF table as its descriptor states it (name, type letter,
// width, decimals, flags) plus where its bytes and null bits lie in a record.
#pragma once

#include <QString>

struct DbfField {
    // Descriptor flags of the FoxPro family.
    enum Flag : quint8 { System = 0x01, Nullable = 0x02, Binary = 0x04 };

    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    quint8 flags = 0;
    int offset = 0;          // first byte in the record; 0 is the deleted mark
    int nullBit = -1;        // bit of _NullFlags telling that the value is null
    int varLengthBit = -1;   // bit of _NullFlags telling that V/Q holds its length in the last byte

    // A descriptor for create(): the length 0 takes the type's own width (D 8, I 4...).
    static DbfField make(const QString& name, char type, int length = 0, int decimals = 0, quint8 flags = 0);

    bool isNullable() const { return flags & Nullable; }
    bool isSystem() const { return (flags & System) || type == '0'; }
    // Bytes kept as they are, without code-page translation.
    bool isBinary() const { return (flags & Binary) || type == 'G' || type == 'P' || type == 'Q' || type == 'W'; }
    // Stored in the memo file: M, G, P, W (blob), and B outside Visual FoxPro (where B is a double).
    bool isMemo(bool visualFox) const;
    // The fixed width of a type in a table of the given family; 0 when the width is free.
    static int fixedLength(char type, bool visualFox);
};
