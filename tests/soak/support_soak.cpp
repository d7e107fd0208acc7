/*
 * Reduces a document to a short digest that can be computed both from a document in memory and
 * from its database rows, so the two can be compared. The list of kinds fixes which fields count,
 * a reader callback supplies their values, and these are turned to text, joined and hashed.
 * storedDigests takes the same path over whole tables, so a change to the fields or their text
 * form affects both sides alike.
 */
#include "support_soak.h"

#include "core/decimal.h"
#include "engine/table.h"

#include <QCryptographicHash>
#include <QDate>

namespace Soak {

const QList<Kind>& kinds()
{
    // Supply lines leave out the batch and remainder: the batch is drawn by the save and
    // the remainder moves with every other writer's sales.
    static const QList<Kind> all {
        {QStringLiteral("SUPPLY"),
         QStringLiteral("Supply"),
         QStringLiteral("SupData"),
         {"number", "ownerid", "name", "date", "doctype", "total"},
         {"itemid", "amount", "price"}},
        {QStringLiteral("INVOICE"),
         QStringLiteral("Invoice"),
         QStringLiteral("InvData"),
         {"number", "ownerid", "name", "date", "doctype", "total"},
         {"itemid", "batch", "amount", "price"}},
        {QStringLiteral("ORDER"),
         QStringLiteral("Order"),
         QString(),
         {"number", "ownerid", "name", "date", "total"},
         {}},
        {QStringLiteral("PAYMENT"),
         QStringLiteral("Payment"),
         QString(),
         {"number", "ownerid", "name", "date", "total"},
         {}},
    };
    return all;
}

const Kind* kindOf(const QString& type)
{
    for (const Kind& kind : kinds()) {
        if (kind.type == type)
            return &kind;
    }
    // Callers must allow for null when the type may be unknown.
    return nullptr;
}

QString valueText(const Value& value)
{
    if (value.isText())
        return value.toText().trimmed();
    if (value.isNumeric())
        return value.toDecimal().toShortest();
    if (value.isDateLike())
        return value.toDate().toString(Qt::ISODate);
    if (value.isLogical())
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    // Any other value becomes empty text and so reads the same as a blank text field.
    return QString();
}

namespace {

QString fieldsText(const QStringList& fields, const FieldReader& read)
{
    QStringList parts;
    for (const QString& field : fields)
        parts << valueText(read(field));
    // Empty values keep their place between the bars, so "A||5" differs from "A|5".
    return parts.join(QChar('|'));
}

}   // namespace

QString headerText(const Kind& kind, const FieldReader& read) { return fieldsText(kind.headerFields, read); }

QString lineText(const Kind& kind, const FieldReader& read) { return fieldsText(kind.lineFields, read); }

QString digest(const QString& header, QStringList lines)
{
    // The list is the function's own copy, so sorting leaves the caller's order alone. Repeated
    // lines are kept and still count.
    lines.sort();
    const QByteArray all = (header + QChar('\n') + lines.join(QChar('\n'))).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha1).toHex().left(16));
}

QHash<QString, QString> storedDigests(Database& db, const Kind& kind)
{
    QHash<QString, QString> headers;
    Table header(db, kind.header);
    header.scan([&](const Table& row) {
        headers.insert(row.field(QStringLiteral("docid")).toText().trimmed(),
                       headerText(kind, [&](const QString& f) { return row.field(f); }));
        return true;
    });
    QHash<QString, QStringList> lines;
    if (!kind.lines.isEmpty()) {
        Table table(db, kind.lines);
        table.scan([&](const Table& row) {
            // The first line of a document creates its list; the key is trimmed as for the
            // headers, or the two would not match.
            lines[row.field(QStringLiteral("docid")).toText().trimmed()]
                << lineText(kind, [&](const QString& f) { return row.field(f); });
            return true;
        });
    }
    QHash<QString, QString> digests;
    // Headers lead: one without lines is digested with an empty list, and lines without a header
    // are left out.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        digests.insert(it.key(), digest(it.value(), lines.value(it.key())));
    return digests;
}

}   // namespace Soak
