#include "support_oldfolder.h"

#include "core/codepage.h"
#include "core/currency.h"
#include "core/dbftable.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

DbfField field(const char* name, char type, int length = 0, int decimals = 0, quint8 flags = 0)
{
    return DbfField::make(QString::fromLatin1(name), type, length, decimals, flags);
}

Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }

// One property entry of a container object: its length, a type of 1, its id, its value.
QByteArray propertyEntry(int id, const QByteArray& value)
{
    QByteArray entry(7, '\0');
    qToLittleEndian<quint32>(quint32(7 + value.size() + 1), entry.data());
    entry[4] = 1;
    entry[6] = char(id);
    return entry + value + '\0';
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}   // namespace

bool OldFolderWriter::writeTable(const QString& folder, const QString& name, int codePage,
                                 const QList<DbfField>& fields, qint64 count,
                                 const std::function<ValueList(qint64)>& row,
                                 const std::function<bool(qint64)>& deleted, QString* error)
{
    DbfTable table;
    if (!table.create(QDir(folder).filePath(name + QStringLiteral(".dbf")), fields, 0x30, codePage)) {
        *error = table.errorString();
        return false;
    }
    for (qint64 r = 0; r < count; ++r) {
        if (!table.appendRecord(row(r)) || (deleted && deleted(r) && !table.setDeleted(r, true))) {
            *error = QStringLiteral("%1, row %2: %3").arg(name).arg(r).arg(table.errorString());
            return false;
        }
    }
    if (!table.save()) {
        *error = table.errorString();
        return false;
    }
    return true;
}

bool OldFolderWriter::writeTable(const QString& folder, const Table& table, QString* error)
{
    return writeTable(
        folder, table.name, table.codePage, table.fields, table.rows.size(),
        [&](qint64 r) { return table.rows.at(int(r)); }, [&](qint64 r) { return table.deleted.contains(int(r)); },
        error);
}

bool OldFolderWriter::writeContainer(const QString& folder, const QList<Table>& tables, QString* error)
{
    const QList<DbfField> fields {field("OBJECTID", 'I'),
                                  field("PARENTID", 'I'),
                                  field("OBJECTTYPE", 'C', 10),
                                  field("OBJECTNAME", 'C', 128),
                                  field("PROPERTY", 'M', 4, 0, DbfField::Binary),
                                  field("CODE", 'M', 4, 0, DbfField::Binary),
                                  field("RIINFO", 'C', 6),
                                  field("USER", 'M', 4, 0, DbfField::Binary)};
    QList<ValueList> rows {{Value(qint64(1)), Value(qint64(1)), Value("Database"), Value("Database"),
                            Value::memo(QString()), Value::memo(QString()), Value(""), Value::memo(QString())}};
    for (const Table& t : tables) {
        const QByteArray property = propertyEntry(1, (t.name + QStringLiteral(".dbf")).toLatin1())
            + propertyEntry(7, t.description.isEmpty() ? QByteArray() : CodePage::windows1251().encode(t.description));
        rows.append({Value(qint64(rows.size() + 1)), Value(qint64(1)), Value("Table"), Value(t.name),
                     Value::memo(QString::fromLatin1(property)), Value::memo(QString()), Value(""),
                     Value::memo(QString())});
    }
    DbfTable dbc;
    if (!dbc.create(QDir(folder).filePath(QStringLiteral("BASE.DBC")), fields, 0x30, 1251)) {
        *error = dbc.errorString();
        return false;
    }
    for (const ValueList& row : rows) {
        if (!dbc.appendRecord(row)) {
            *error = dbc.errorString();
            return false;
        }
    }
    if (!dbc.save()) {
        *error = dbc.errorString();
        return false;
    }
    return true;
}

bool OldFolderWriter::write(const QString& folder, const QList<Table>& tables, QString* error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make ") + folder;
        return false;
    }
    for (const Table& t : tables) {
        if (!writeTable(folder, t, error))
            return false;
    }
    const QByteArray baseInf = CodePage::windows1251().encode(
        QStringLiteral("[Boot]\r\nTitle=Торговый дом «Север»\r\n[Default]\r\nCommon.Owner=_OWNER0001\r\n"
                       "Common.NDS=18\r\n[Database]\r\nPath=C:\\FIRM\\BASE.DBC\r\n"));
    const QByteArray tagsInf("[Customer]\r\nCUSTID=custid\r\nREGION=region\r\n[Item]\r\nITEMID=itemid\r\n");
    if (!writeFile(QDir(folder).filePath(QStringLiteral("BASE.INF")), baseInf)
        || !writeFile(QDir(folder).filePath(QStringLiteral("TAGS.INF")), tagsInf)
        || !QDir().mkpath(QDir(folder).filePath(QStringLiteral("Reports")))
        || !writeFile(QDir(folder).filePath(QStringLiteral("Reports/invoice.FRX")),
                      QByteArray("form bytes\x01\x02", 12))
        || !writeFile(QDir(folder).filePath(QStringLiteral("Reports/invoice.FRT")), QByteArray("memo bytes"))) {
        *error = QStringLiteral("cannot write the settings of ") + folder;
        return false;
    }
    return writeContainer(folder, tables, error);
}

OldFolderWriter::Table* OldFolderWriter::find(QList<Table>& tables, const QString& name)
{
    for (Table& t : tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QList<DbfField> OldFolderWriter::supplyFields()
{
    return {field("DOCID", 'C', 10),  field("NUMBER", 'N', 10),  field("DATE", 'D'),       field("DOCNUMBER", 'C', 20),
            field("CUSTID", 'C', 10), field("OWNERID", 'C', 10), field("DOCTYPE", 'N', 2), field("TOTAL", 'N', 14, 2),
            field("ARCHIVE", 'L'),    field("NOTE", 'M')};
}

QList<DbfField> OldFolderWriter::supDataFields()
{
    return {field("DOCID", 'C', 10),       field("ITEMID", 'C', 10), field("BATCH", 'N', 10),
            field("AMOUNT", 'N', 14, 3),   field("PRICE", 'Y'),      field("SUMMA", 'N', 14, 2),
            field("REMAINDER", 'N', 14, 3)};
}

QList<DbfField> OldFolderWriter::invoiceFields()
{
    return {field("DOCID", 'C', 10),    field("NUMBER", 'N', 10),  field("DATE", 'D'),
            field("CUSTID", 'C', 10),   field("OWNERID", 'C', 10), field("DOCTYPE", 'N', 2),
            field("TOTAL", 'N', 14, 2), field("TEXT", 'M'),        field("ARCHIVE", 'L')};
}

QList<DbfField> OldFolderWriter::invDataFields()
{
    return {field("DOCID", 'C', 10),     field("ITEMID", 'C', 10), field("BATCH", 'N', 10),
            field("AMOUNT", 'N', 14, 3), field("PRICE", 'Y'),      field("SUMMA", 'N', 14, 2)};
}

QList<OldFolderWriter::Table> OldFolderWriter::smallFirm()
{
    const QDate d1(2004, 3, 1);
    const QDate d2(2004, 3, 15);
    const QDate d3(2004, 4, 2);
    Table customer {"Customer",
                    QStringLiteral("Клиенты фирмы"),
                    1251,
                    {field("CUSTID", 'C', 10), field("NAME", 'C', 60), field("ADDRESS", 'M'), field("TYPE", 'N', 2),
                     field("BITS", 'I'), field("SALDO", 'N', 14, 2), field("REGION", 'C', 20), field("PHOTO", 'G'),
                     field("DOG_DATE", 'D')},
                    {},
                    {}};
    auto person = [&](const char* id, const QString& name, const QString& address, qint64 bits, const char* saldo,
                      const QString& region) {
        customer.rows.append({Value(id), Value(name), Value::memo(address), Value(qint64(1)), Value(bits), money(saldo),
                              Value(region), Value(), Value(d1)});
    };
    person("_OWNER0001", QStringLiteral("ООО «Север»"), QStringLiteral("Вологда, ул. Мира, 5"), 1073741824, "0",
           QStringLiteral("Север"));
    person("_CUST00001", QStringLiteral("ЗАО «Ёлка, и К°»"), QStringLiteral("Москва,\r\nул. \"Садовая\", 1"), 0,
           "1500.50", QStringLiteral("Центр"));
    person("_CUST00002", QStringLiteral("ИП Щукин"), QString(), 0, "-200", QStringLiteral("Юг"));
    person("_CUST00002", QStringLiteral("ИП Щукин (старая запись)"), QString(), 0, "999", QString());
    customer.deleted.insert(3);

    Table part {"Part",
                QString(),
                1251,
                {field("GROUPID", 'C', 10), field("NAME", 'C', 60)},
                {{Value("_GROUP0001"), Value(QStringLiteral("Бакалея"))},
                 {Value("_GROUP0002"), Value(QStringLiteral("Напитки"))}},
                {}};
    Table item {
        "Item",
        QStringLiteral("Товары"),
        866,
        {field("ITEMID", 'C', 10), field("GROUPID", 'C', 10), field("NAME", 'C', 60), field("UNIT", 'C', 10),
         field("PRICE1", 'N', 14, 2), field("NDS", 'N', 6, 2), field("NOTE", 'M')},
        {{Value("_ITEM00001"), Value("_GROUP0001"), Value(QStringLiteral("Гречка ядрица")), Value(QStringLiteral("кг")),
          money("45.90"), money("10"), Value::memo(QStringLiteral("Мешки по 50 кг"))},
         {Value("_ITEM00002"), Value("_GROUP0002"), Value(QStringLiteral("Квас «Хлебный»")),
          Value(QStringLiteral("бут")), money("32"), money("18"), Value::memo(QString())},
         {Value("_ITEM00003"), Value("_GROUP0001"), Value(QStringLiteral("Соль")), Value(QStringLiteral("кг")),
          money("12"), money("10"), Value::memo(QString())}},
        {}};
    item.deleted.insert(2);

    const Value owner("_OWNER0001");
    Table supply {"Supply",
                  QString(),
                  1251,
                  supplyFields(),
                  {{Value("_SUP000001"), Value(qint64(1)), Value(d1), Value("Н-15"), Value("_CUST00001"), owner,
                    Value(qint64(0)), money("4590"), Value(false), Value::memo(QStringLiteral("первая поставка"))},
                   {Value("_SUP000002"), Value(qint64(2)), Value(d1), Value(""), Value("_CUST00002"), owner,
                    Value(qint64(1)), money("320"), Value(false), Value::memo(QString())},
                   {Value("_SUP000003"), Value(qint64(3)), Value(d2), Value(""), Value("_CUST00002"), owner,
                    Value(qint64(0)), money("77"), Value(false), Value::memo(QString())}},
                  {}};
    supply.deleted.insert(2);
    Table supData {"SupData",
                   QString(),
                   1251,
                   supDataFields(),
                   {{Value("_SUP000001"), Value("_ITEM00001"), Value(qint64(1)), money("100"), money("45.9"),
                     money("4590"), money("88.5")},
                    {Value("_SUP000002"), Value("_ITEM00002"), Value(qint64(2)), money("10"), money("32"), money("320"),
                     money("4")},
                    {Value("_SUP000003"), Value("_ITEM00002"), Value(qint64(3)), money("7"), money("11"), money("77"),
                     money("7")}},
                   {}};
    supData.deleted.insert(2);
    Table invoice {"Invoice",
                   QString(),
                   1251,
                   invoiceFields(),
                   {{Value("_INV000001"), Value(qint64(1)), Value(d2), Value("_CUST00001"), owner, Value(qint64(2)),
                     money("719.1"), Value::memo(QStringLiteral("по договору №7")), Value(false)},
                    {Value("_INV000002"), Value(qint64(2)), Value(d3), Value("_CUST00002"), owner, Value(qint64(2)),
                     money("100"), Value::memo(QString()), Value(true)}},
                   {}};
    Table invData {
        "InvData",
        QString(),
        1251,
        invDataFields(),
        {{Value("_INV000001"), Value("_ITEM00001"), Value(qint64(1)), money("11.5"), money("50"), money("575")},
         {Value("_INV000001"), Value("_ITEM00002"), Value(qint64(2)), money("6"), money("24"), money("144.1")},
         {Value("_INV000002"), Value("_ITEM00001"), Value(qint64(1)), money("2"), money("50"), money("100")},
         {Value("_INV000001"), Value("_ITEM00002"), Value(qint64(2)), money("1"), money("24"), money("24")}},
        {}};
    invData.deleted.insert(3);
    const QList<DbfField> cash {field("DOCID", 'C', 10),  field("NUMBER", 'N', 10),  field("DATE", 'D'),
                                field("CUSTID", 'C', 10), field("OWNERID", 'C', 10), field("TOTAL", 'N', 14, 2),
                                field("TEXT", 'M'),       field("ARCHIVE", 'L')};
    Table order {"Order",
                 QString(),
                 1251,
                 cash,
                 {{Value("_ORD000001"), Value(qint64(1)), Value(d3), Value("_CUST00001"), owner, money("500"),
                   Value::memo(QStringLiteral("оплата по счёту")), Value(false)}},
                 {}};
    Table payment {"Payment",
                   QString(),
                   1251,
                   cash,
                   {{Value("_PAY000001"), Value(qint64(1)), Value(d3), Value("_CUST00002"), owner, money("60"),
                     Value::memo(QString()), Value(false)}},
                   {}};
    return {customer, part, item, supply, supData, invoice, invData, order, payment};
}
