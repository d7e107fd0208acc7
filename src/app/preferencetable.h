// PreferenceTable: the rows of the per-user table CONFIG as the preference functions use
// them: found by an exact key in record order, appended when missing, written under a row lock.
#pragma once

#include "engine/record.h"

#include <QString>
#include <optional>

class Table;

class PreferenceTable {
public:
    static inline const QString kAlias = QStringLiteral("CONFIG");
    static inline const QString kGlobalUser = QStringLiteral("**Global**");

    // The open CONFIG table; nothing when it is not open, or (for writing) read-only.
    static std::optional<PreferenceTable> forReading();
    static std::optional<PreferenceTable> forWriting();

    // Moves to the first row whose fields equal the key (texts exactly, trailing blanks
    // ignored); false, with no current row, when there is none.
    bool find(const Record& key);
    // As find, appending a row with the key when there is none.
    bool findOrAppend(const Record& key);
    // Writes fields of the current row at once, holding the row's lock meanwhile.
    bool write(const Record& values);
    Value field(const QString& name) const;

    // The user of a call: the given one when it is non-empty text, else `_userid`.
    static QString userOf(const Value& user);

private:
    explicit PreferenceTable(Table* table) : m_table(table) {}
    static Record normalised(const Record& key);

    Table* m_table;
};
