#include "engine/rowstream.h"

#include "engine/table.h"

#include <QDate>
#include <QSqlError>

namespace {

// The date of a stored "yyyy-MM-dd" read by hand: the general parser behind the backend's
// decode costs more than the rest of a row. Anything else, or a day that is no date, is
// left to that parser (nullopt), so both always agree.
std::optional<QDate> isoDate(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    if (parts[0] < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

}   // namespace

RowStream::RowStream(Table& table, const QStringList& fields) : m_table(table)
{
    const TableSchema& schema = table.schema();
    if (fields.isEmpty()) {
        for (const FieldSchema& field : schema.fields())
            m_fields.append(&field);
    }
    for (const QString& name : fields) {
        const FieldSchema* field = schema.field(name);
        if (!field) {
            m_error = schema.missingField(name);
            return;
        }
        m_fields.append(field);
    }
    Database& db = table.database();
    m_query = db.run(table.streamSelect(m_fields));
    if (!m_query)
        m_error = db.lastError();
}

bool RowStream::next()
{
    if (!m_query)
        return false;
    if (m_query->next()) {
        m_recno = m_query->value(0).toLongLong();
        return true;
    }
    m_recno = 0;
    if (m_query->lastError().isValid())
        m_error = m_query->lastError().text();
    m_query->finish();
    return false;
}

int RowStream::indexOf(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Value RowStream::value(int index) const
{
    const QVariant stored = m_query->value(index + 1);
    const FieldSchema& field = *m_fields.at(index);
    if (field.type() == FieldSchema::Type::Date) {
        if (const std::optional<QDate> date = isoDate(stored))
            return Value(*date);
    }
    return m_table.database().backend().decode(stored, field);
}

Record RowStream::record() const
{
    Record values;
    values.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        values.insert(m_fields.at(i)->name(), value(i));
    return values;
}
