// RecordContext: the fields of one row copied out of a table as an expression context,
// so that a list column can show an expression ("(Name)") of the row being painted.
#pragma once

#include "core/expressioncontext.h"
#include "engine/record.h"

class RecordContext : public ExpressionContext {
public:
    RecordContext(const Record& record, const QString& alias) : m_record(record), m_alias(alias) {}

    std::optional<Value> field(const QString& alias, const QString& name) const override;
    std::optional<Value> variable(const QString& name) const override;

    // A field of the record by name, capital and small letters alike.
    static std::optional<Value> lookup(const Record& record, const QString& name);

private:
    const Record& m_record;
    QString m_alias;
};
