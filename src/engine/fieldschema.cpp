/*
 * Converts type letters to field types and back; the two directions are not exact inverses,
 * because several letters read as Currency.
 */
#include "engine/fieldschema.h"

bool FieldSchema::typeFromLetter(QChar letter, Type* type)
{
    // Case is ignored: 'n' reads as Currency, which letterOf then writes as 'Y'. An unknown letter
    // leaves *type untouched.
    switch (letter.toUpper().unicode()) {
    case 'C': *type = Type::Text; return true;
    case 'M': *type = Type::Memo; return true;
    case 'I': *type = Type::Integer; return true;
    case 'Y':
    case 'N':
    case 'B':
    case 'F': *type = Type::Currency; return true;
    case 'D': *type = Type::Date; return true;
    case 'T': *type = Type::DateTime; return true;
    case 'L': *type = Type::Logical; return true;
    default: return false;
    }
}

QChar FieldSchema::letterOf(Type type)
{
    switch (type) {
    case Type::Text: return QChar('C');
    case Type::Memo: return QChar('M');
    case Type::Integer: return QChar('I');
    case Type::Currency: return QChar('Y');
    case Type::Date: return QChar('D');
    case Type::DateTime: return QChar('T');
    case Type::Logical: return QChar('L');
    }
    return QChar('C');
}
