/*
 * Cuts a TAGS.INF value at its semicolons into an index definition.
 */
#include "engine/indexdefinition.h"

#include <QStringList>

IndexDefinition IndexDefinition::fromTagsEntry(const QString& tag, const QString& value)
{
    const QStringList parts = value.split(QChar(';'));
    // Missing trailing parts read as empty, so a bare key gives a Regular index.
    auto part = [&parts](int i) { return i < parts.size() ? parts.at(i).trimmed() : QString(); };
    bool ok = false;
    const int option = part(2).toInt(&ok);
    IndexDefinition definition(tag, part(0), part(1), ok ? option : Regular);
    definition.file = part(3);
    return definition;
}
