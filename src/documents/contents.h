// Contents: the lines of a document: copied from the lines table into a private working
// cursor on load, written back on save (a line that keeps its identity keeps its row, the
// others go to free rows first), each line passed through the line handlers, its children.
#pragma once

#include "documents/baseclass.h"
#include "engine/fieldschema.h"
#include "engine/record.h"

#include <QHash>
#include <QPointer>
#include <memory>

class Document;
class Table;
class TempCursor;

class Contents : public BaseClass {
    Q_OBJECT
    Q_PROPERTY(QString keyfield MEMBER keyfield)
    Q_PROPERTY(QString tmpalias READ tmpalias)
    Q_PROPERTY(bool changes MEMBER changes)
    Q_PROPERTY(QString comment MEMBER comment)

public:
    explicit Contents(Document* document);
    ~Contents() override;

    QString keyfield;
    // The field that names a line for its life (a supply line's batch): a line written
    // back with the identity of a stored line of the document goes into that line's row,
    // so the row never moves while the line lives. Empty: lines have no identity.
    QString linekey;
    bool changes = false;
    QString comment = QStringLiteral("Базовый класс для работы с содержанием документов");
    int grant = 0;

    Document* thisdoc() const { return m_document.data(); }
    const QString& tmpalias() const { return m_tmpalias; }
    // The working cursor; null when there is none.
    TempCursor* cursor() const { return m_cursor.get(); }
    Table* linesTable() const;
    // The line being processed, for the line handlers.
    bool hasRecord() const { return m_hasRecord; }
    Record& record() { return m_record; }
    Value field(const QString& name) const;
    void setField(const QString& name, const Value& value);

    Q_INVOKABLE bool Init() override;
    Q_INVOKABLE void Destroy() override;
    // The lines table is shared with every other document of the type and with the
    // reports: closing a document leaves it open.
    Q_INVOKABLE bool Close() override;

    Q_INVOKABLE bool DataUsed();
    Q_INVOKABLE bool CreateTmpFile(const QString& calias = QString());
    // Hook: adds display columns (addColumn) to a working cursor about to be made.
    Q_INVOKABLE virtual bool AlterTable(const QString& calias);
    Q_INVOKABLE bool Create();
    Q_INVOKABLE bool Load();
    Q_INVOKABLE bool Save();
    Q_INVOKABLE bool Delete();
    Q_INVOKABLE bool Changed() const { return changes; }
    Q_INVOKABLE void Process(const Value& ncurrent, const Value& nall);
    Q_INVOKABLE bool Abort();

    Q_INVOKABLE virtual void Add(const Value& /*itemid*/, const Value& /*batch*/, const Value& /*price*/,
                                 const Value& /*amount*/, const Value& /*amount2*/)
    {
    }
    Q_INVOKABLE virtual void Update(const Value& /*itemid*/, const Value& /*batch*/, const Value& /*price*/,
                                    const Value& /*amount*/, const Value& /*amount2*/)
    {
    }
    Q_INVOKABLE virtual void Remove(const Value& /*itemid*/, const Value& /*batch*/) {}

protected:
    void addColumn(const FieldSchema& column) { m_pendingColumns.append(column); }
    void addError(const QString& text);

private:
    Value documentId() const;
    QList<qint64> lineRows(const Value& docid);
    // The record numbers of the lines table's rows whose link equals `docid`, in table
    // order; an empty docid gives the free rows.
    QList<qint64> rowsLinkedTo(const Value& docid);
    bool emptyCursor();
    void beginProgress(const QString& status);
    static Record storedFields(const Table& lines, const Record& values);
    bool fillLine(Table& lines, const Record& values);
    // Writes the line into the row `slot` (free or kept), or into a new row when it is 0.
    bool placeLine(Table& lines, qint64 slot);
    QString identityOf(const Record& line) const;
    // Passes the stored lines to the handlers; `identities` receives each one's identity.
    bool retrieveStoredLines(Table& lines, const QList<qint64>& rows, qint64* done, qint64 all,
                             QHash<QString, qint64>* identities);
    // The stored row each working line keeps, by working record number: of several lines
    // with one identity the last keeps it, as the line handlers read them.
    QHash<qint64, qint64> keptRows(const QHash<QString, qint64>& identities);
    bool releaseStoredLines(Table& lines, const QList<qint64>& rows);
    bool markLinesDeleted(Table& lines, const QList<qint64>& rows);
    bool markDocumentLinesDeleted(Table& lines, const Value& docid);
    bool fillLoadedLines();
    bool writeCursorLines(Table& lines, const Value& docid, const QHash<qint64, qint64>& kept, qint64* done,
                          qint64 all);

    QPointer<Document> m_document;
    std::unique_ptr<TempCursor> m_cursor;
    QString m_tmpalias;
    QList<FieldSchema> m_pendingColumns;
    Record m_record;
    bool m_hasRecord = false;
};
