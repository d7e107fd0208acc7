// UseTables: connecting the data folder `_tables` (the routine `uses`) and rebuilding its
// indexes, with the checks and per-table work behind both: folder, database, one table.
#pragma once

#include "core/value.h"
#include "engine/datafolder.h"

#include <QString>
#include <optional>

class Database;
class UserInterface;

// The database it opens is kept by DataConnection, the tables it opens by WorkAreas;
// UseTables itself holds nothing beyond one connection attempt.
class UseTables {
public:
    // The engine's codes for what the connection passes over: access denied, an index
    // missing (1707) and the index states 1561, 1562, 1569 that mean "out of date".
    static constexpr int kAccessDenied = 1705;
    static constexpr int kIndexMissing = 1707;
    static constexpr int kConnectivity = 1526;   // the database cannot be opened or read
    static constexpr int kInvalidTags = 1881;    // TAGS.INF holds an entry that cannot index
    static bool isPassedOver(int nerror);

    // uses: false when the folder, the database or a table cannot be had; then no table
    // stays open. The reasons have been shown.
    static bool uses(UserInterface* ui);
    // The routine Reindex: false when a table cannot be had or TAGS.INF is missing; the
    // tables open before are open again afterwards, under their aliases.
    static bool reindexAll(UserInterface* ui);

    explicit UseTables(UserInterface* ui);

    // The object's creation: false refuses it (the reason has been shown).
    bool Init();
    // BASE.INF and the database it names are there (a file for SQLite, a server named).
    bool CheckDataBase(const QString& cpath) const;
    // The folder's server or drive can be reached.
    bool IsReady(const Value& tcpath) const;
    // Opens one table shared under the alias (default: the name without extension).
    bool Use(const Value& tcdbfname, const Value& tcalias = Value());
    // Rebuilds the indexes of one table from TAGS.INF.
    bool Reindex(const QString& tcalias);
    QString FullDBFName(const QString& tcdbfname);
    // The object's error handler; the operation goes on after it.
    void Error(int nerror, const QString& message, const QString& method, int line);

    Database* database() const;

    QString dbfname;
    QString dbftitle;
    int nerror = 0;
    QString cmessage;
    QString csource;
    QString cmethod;
    int nline = 0;
    QString caption = QStringLiteral("Подключение данных");

private:
    bool chooseDataFolder();
    bool openDatabase();
    bool checkSchema(Database& db);
    void warnNetworkOnce(const DataFolder& folder);
    // What TAGS.INF gives a table; null when it gives nothing or cannot be read.
    const DataFolder::TableTags* tagsOf(const QString& table);
    bool rebuild(const DataFolder::TableTags& tags, const QString& method);
    void refreshIndexes(const QString& table);
    QString tableName(const QString& alias) const;
    int say(const QString& text, int code, const QString& title) const;

    UserInterface* m_ui;
    std::optional<QList<DataFolder::TableTags>> m_tags;
    bool m_tagsRead = false;
};
