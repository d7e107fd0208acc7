// What the soak writers and their checker share: the document kinds they work on, the
// content digest of a document, and the lines of a writer's log.
#pragma once

#include "core/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

namespace Soak {

// One kind of document: its type name, header table and lines table ("" for none).
struct Kind {
    QString type;
    QString header;
    QString lines;
    QStringList headerFields;
    QStringList lineFields;
};

const QList<Kind>& kinds();
const Kind* kindOf(const QString& type);

using FieldReader = std::function<Value(const QString&)>;

// One field's value as text that does not depend on how it is held (padded text,
// integer or currency of the same amount).
QString valueText(const Value& value);
QString headerText(const Kind& kind, const FieldReader& read);
QString lineText(const Kind& kind, const FieldReader& read);
// Lines are digested as a set, since their order in storage is not their meaning.
QString digest(const QString& header, QStringList lines);

// docid -> digest of every live document of a kind, as the database holds it.
QHash<QString, QString> storedDigests(Database& db, const Kind& kind);

// Log lines: "SAVED <type> <docid> <digest>", "DELETED <type> <docid>",
// "REFUSED <type> <docid> <what>".
inline const QString kSaved = QStringLiteral("SAVED");
inline const QString kDeleted = QStringLiteral("DELETED");
inline const QString kRefused = QStringLiteral("REFUSED");

}   // namespace Soak
