// WorkAreas: the tables open in this run, each under its alias, and the one selected, so
// that every window and routine sees the same current row of a table.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Table;

// The areas only borrow their database: DataConnection owns the connected folder's, and
// a test may hand them one of its own.
class WorkAreas {
public:
    // The work areas of the process.
    static WorkAreas& instance();

    void setDatabase(Database* database);   // not owned; closes every area first
    Database* database() const { return m_database; }

    // Opens a table of the database under an alias (default: the table's name); the
    // open area when the alias is taken. Null when there is no such table or another
    // copy has it exclusively. Each area holds its table open, shared, until it closes.
    Table* open(const QString& table, const QString& alias = {});
    Table* table(const QString& alias) const;   // null when not open
    // Why the last `open` gave null.
    const QString& lastError() const { return m_lastError; }
    bool isOpen(const QString& alias) const { return table(alias) != nullptr; }
    void close(const QString& alias);
    void closeAll();
    QStringList aliases() const;   // in the order they were opened

    // The selected area ("the current table"); empty when none is selected.
    void select(const QString& alias);
    QString selected() const { return m_selected; }
    Table* current() const { return table(m_selected); }

private:
    struct Area {
        QString alias;
        std::unique_ptr<Table> table;
        ~Area();
    };
    int indexOf(const QString& alias) const;

    Database* m_database = nullptr;
    QList<std::shared_ptr<Area>> m_areas;
    QString m_selected;
    QString m_lastError;
};
