// Fuzz target for the DBF codec: the input is a table, optionally followed by the marker
// "--memo--" and its memo file; every record and memo is read, one record is written back.
#include "core/dbftable.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kMaxRecordsRead = 5000;

void readAll(const DbfTable& table)
{
    const qint64 count = std::min(table.recordCount(), kMaxRecordsRead);
    for (qint64 r = 0; r < count; ++r) {
        QString problem;
        const ValueList values = table.record(r, &problem);
        if (values.size() != table.fieldCount())
            abort();
        (void)table.isDeleted(r);
    }
}

// Writing what was read must give a table the reader takes back.
void writeBack(DbfTable& table)
{
    if (table.recordCount() > 0) {
        const ValueList first = table.record(0);
        table.appendRecord(first);
        for (int f = 0; f < table.fieldCount(); ++f)
            table.setValue(0, f, first[f]);
        table.setDeleted(0, true);
    }
    DbfTable again = DbfTable::fromBytes(table.toBytes(), table.memoBytes());
    if (!again.isOpen() || again.recordCount() != table.recordCount() || again.fieldCount() != table.fieldCount())
        abort();
    readAll(again);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype marker = input.indexOf("--memo--");
    const QByteArray dbf = marker < 0 ? input : input.left(marker);
    const QByteArray memo = marker < 0 ? QByteArray() : input.mid(marker + 8);
    DbfTable table =
        DbfTable::fromBytes(QByteArray(dbf.constData(), dbf.size()), QByteArray(memo.constData(), memo.size()));
    if (!table.isOpen())
        return 0;
    readAll(table);
    if (table.recordCount() <= kMaxRecordsRead)
        writeBack(table);
    return 0;
}
