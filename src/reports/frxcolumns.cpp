/*
 * Holds the table layout of a report form and turns the loosely typed values of one row into
 * texts, numbers and flags. One constant list of columns feeds both the table's fields and the
 * blank row, so the two cannot differ. A row is a hash and has no column order; the order lives in
 * that list alone. The take functions read like their plain namesakes and then remove the column,
 * which lets a reader collect what it did not use.
 */
#include "reports/frxcolumns.h"

#include <cmath>

namespace {

// A memo column is 4 wide because the table itself keeps only a block number, the text being in
// the memo file. Names end at the 10 characters a DBF field name may have, as in EJECTBEFOR.
struct Column {
    const char* name;
    char type;
    int length;
    int decimals;
};

// The layout of the forms the firm's old installation keeps; the writer uses it too, so
// that those forms and ours are the same kind of file.
constexpr Column kColumns[] = {
    {"PLATFORM", 'C', 8, 0},   {"UNIQUEID", 'C', 10, 0},  {"TIMESTAMP", 'N', 10, 0}, {"OBJTYPE", 'N', 2, 0},
    {"OBJCODE", 'N', 3, 0},    {"NAME", 'M', 4, 0},       {"EXPR", 'M', 4, 0},       {"VPOS", 'N', 9, 3},
    {"HPOS", 'N', 9, 3},       {"HEIGHT", 'N', 9, 3},     {"WIDTH", 'N', 9, 3},      {"STYLE", 'M', 4, 0},
    {"PICTURE", 'M', 4, 0},    {"ORDER", 'M', 4, 0},      {"UNIQUE", 'L', 1, 0},     {"COMMENT", 'M', 4, 0},
    {"ENVIRON", 'L', 1, 0},    {"BOXCHAR", 'C', 1, 0},    {"FILLCHAR", 'C', 1, 0},   {"TAG", 'M', 4, 0},
    {"TAG2", 'M', 4, 0},       {"PENRED", 'N', 5, 0},     {"PENGREEN", 'N', 5, 0},   {"PENBLUE", 'N', 5, 0},
    {"FILLRED", 'N', 5, 0},    {"FILLGREEN", 'N', 5, 0},  {"FILLBLUE", 'N', 5, 0},   {"PENSIZE", 'N', 5, 0},
    {"PENPAT", 'N', 5, 0},     {"FILLPAT", 'N', 5, 0},    {"FONTFACE", 'M', 4, 0},   {"FONTSTYLE", 'N', 3, 0},
    {"FONTSIZE", 'N', 3, 0},   {"MODE", 'N', 3, 0},       {"RULER", 'N', 1, 0},      {"RULERLINES", 'N', 1, 0},
    {"GRID", 'L', 1, 0},       {"GRIDV", 'N', 2, 0},      {"GRIDH", 'N', 2, 0},      {"FLOAT", 'L', 1, 0},
    {"STRETCH", 'L', 1, 0},    {"STRETCHTOP", 'L', 1, 0}, {"TOP", 'L', 1, 0},        {"BOTTOM", 'L', 1, 0},
    {"SUPTYPE", 'N', 1, 0},    {"SUPREST", 'N', 1, 0},    {"NOREPEAT", 'L', 1, 0},   {"RESETRPT", 'N', 2, 0},
    {"PAGEBREAK", 'L', 1, 0},  {"COLBREAK", 'L', 1, 0},   {"RESETPAGE", 'L', 1, 0},  {"GENERAL", 'N', 3, 0},
    {"SPACING", 'N', 3, 0},    {"DOUBLE", 'L', 1, 0},     {"SWAPHEADER", 'L', 1, 0}, {"SWAPFOOTER", 'L', 1, 0},
    {"EJECTBEFOR", 'L', 1, 0}, {"EJECTAFTER", 'L', 1, 0}, {"PLAIN", 'L', 1, 0},      {"SUMMARY", 'L', 1, 0},
    {"ADDALIAS", 'L', 1, 0},   {"OFFSET", 'N', 3, 0},     {"TOPMARGIN", 'N', 3, 0},  {"BOTMARGIN", 'N', 3, 0},
    {"TOTALTYPE", 'N', 2, 0},  {"RESETTOTAL", 'N', 2, 0}, {"RESOID", 'N', 3, 0},     {"CURPOS", 'L', 1, 0},
    {"SUPALWAYS", 'L', 1, 0},  {"SUPOVFLOW", 'L', 1, 0},  {"SUPRPCOL", 'N', 1, 0},   {"SUPGROUP", 'N', 2, 0},
    {"SUPVALCHNG", 'L', 1, 0}, {"SUPEXPR", 'M', 4, 0},    {"USER", 'M', 4, 0},
};

}   // namespace

// Built once, on the first call, and shared from then on; the reference stays valid for the rest
// of the program.
const QList<DbfField>& FrxColumns::fields()
{
    static const QList<DbfField> fields = [] {
        QList<DbfField> list;
        for (const Column& c : kColumns)
            list.append(DbfField::make(QString::fromLatin1(c.name), c.type, c.length, c.decimals));
        return list;
    }();
    return fields;
}

// The blank has to match the column's type, since number() and flag() test the type before they
// convert. A type other than N, L or M gets an empty text.
FrxColumns::Row FrxColumns::blankRow()
{
    Row row;
    for (const Column& c : kColumns) {
        const QString name = QString::fromLatin1(c.name);
        switch (c.type) {
        case 'N': row.insert(name, Value(0)); break;
        case 'L': row.insert(name, Value(false)); break;
        case 'M': row.insert(name, Value::memo(QString())); break;
        default: row.insert(name, Value(QString()));
        }
    }
    return row;
}

QString FrxColumns::text(const Row& row, const char* name)
{
    QString value = row.value(QString::fromLatin1(name)).toText();
    // Memo texts of some writers end with a zero byte.
    while (value.endsWith(QChar(0)))
        value.chop(1);
    return value;
}

// A value that is not numeric reads as 0 and is not reported.
double FrxColumns::number(const Row& row, const char* name)
{
    const Value value = row.value(QString::fromLatin1(name));
    return value.isNumeric() ? value.toDecimal().toDouble() : 0.0;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int FrxColumns::integer(const Row& row, const char* name) { return int(std::lround(number(row, name))); }

bool FrxColumns::flag(const Row& row, const char* name)
{
    const Value value = row.value(QString::fromLatin1(name));
    return value.isLogical() && value.toBool();
}

Value FrxColumns::take(Row& row, const char* name) { return row.take(QString::fromLatin1(name)); }

// The text is read before the column is removed; the other take functions keep the same order.
QString FrxColumns::takeText(Row& row, const char* name)
{
    const QString value = text(row, name);
    row.remove(QString::fromLatin1(name));
    return value;
}

double FrxColumns::takeNumber(Row& row, const char* name)
{
    const double value = number(row, name);
    row.remove(QString::fromLatin1(name));
    return value;
}

// The column goes as a whole: 12.4 is returned as 12 and the fraction does not stay in the row.
int FrxColumns::takeInteger(Row& row, const char* name)
{
    const int value = integer(row, name);
    row.remove(QString::fromLatin1(name));
    return value;
}

bool FrxColumns::takeFlag(Row& row, const char* name)
{
    const bool value = flag(row, name);
    row.remove(QString::fromLatin1(name));
    return value;
}

// Goes through a text to fix the decimals at three: 1968.50394 becomes 1968.504.
Value FrxColumns::position(double value) { return Value::number(QString::number(value, 'f', 3)); }

// Afterwards a column that held 0, false or only blanks can no longer be told from one that was
// absent.
void FrxColumns::dropBlanks(Row& row)
{
    for (auto it = row.begin(); it != row.end();) {
        const Value& v = it.value();
        const bool blank = v.isNull() || (v.isNumeric() && v.toDecimal() == Decimal()) || (v.isLogical() && !v.toBool())
            || (v.isText() && v.toText().trimmed().isEmpty());
        // erase() already returns the next entry, so the iterator is advanced by hand only when
        // the entry stays.
        it = blank ? row.erase(it) : std::next(it);
    }
}
