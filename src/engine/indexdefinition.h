// IndexDefinition: one tag of a table (tag name, key expression, filter, option) as
// TAGS.INF and the catalogue give it; option 1 is unique, 2 candidate.
#pragma once

#include <QString>

class IndexDefinition {
public:
    enum Option { Regular = 0, Unique = 1, Candidate = 2 };

    IndexDefinition() = default;
    IndexDefinition(const QString& tag, const QString& key, const QString& filter = {}, int option = Regular)
        : tag(tag.trimmed().toUpper()), key(key.trimmed()), filter(filter.trimmed()),
          option(option == Unique || option == Candidate ? option : Regular)
    {
    }

    // A TAGS.INF entry: "key;filter;option;file", every ";" ending a field so that any
    // field may be empty. An empty key gives an invalid definition.
    static IndexDefinition fromTagsEntry(const QString& tag, const QString& value);

    bool isValid() const { return !tag.isEmpty() && !key.isEmpty(); }

    QString tag;
    QString key;
    QString filter;
    int option = Regular;
    QString file;   // kept for the record; SQL indexes live in the database
};
