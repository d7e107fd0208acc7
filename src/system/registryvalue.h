// RegistryValue: one value of the registry store, its type number and its raw data,
// exactly as the registry keeps them (texts of type 1 with their terminating zero).
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct RegistryValue {
    enum Type : quint32 {
        None = 0,
        String = 1,           // REG_SZ
        ExpandString = 2,     // REG_EXPAND_SZ
        Binary = 3,           // REG_BINARY
        DWord = 4,            // REG_DWORD, little-endian
        DWordBigEndian = 5,   // REG_DWORD_BIG_ENDIAN
        MultiString = 7,      // REG_MULTI_SZ
    };

    quint32 type = None;
    QByteArray data;

    bool operator==(const RegistryValue& other) const = default;
};
