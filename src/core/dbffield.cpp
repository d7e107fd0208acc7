/*
 * Builds field descriptors for new tables and tells which type letters point into a memo file and
 * which widths are fixed, both depending on the table family.
 */
#include "core/dbffield.h"

DbfField DbfField::make(const QString& name, char type, int length, int decimals, quint8 flags)
{
    DbfField f;
    f.name = name;
    f.type = type;
    // The width comes from the Visual FoxPro column: M with length 0 gets 4, while C gets 0 and
    // needs a length from the caller.
    f.length = length > 0 ? length : fixedLength(type, true);
    f.decimals = decimals;
    f.flags = flags;
    return f;
}

bool DbfField::isMemo(bool visualFox) const
{
    return type == 'M' || type == 'G' || type == 'P' || type == 'W' || (type == 'B' && !visualFox);
}

int DbfField::fixedLength(char type, bool visualFox)
{
    switch (type) {
    case 'D': return 8;
    case 'L': return 1;
    case 'I': return 4;
    case '+': return 4;
    case 'Y': return 8;
    case 'T': return 8;
    case '@': return 8;
    case 'O': return 8;
    case 'B': return visualFox ? 8 : 10;
    case 'W':
    case 'M':
    case 'G':
    case 'P': return visualFox ? 4 : 10;
    default: return 0;
    }
}
