// DataFolder: a folder with BASE.INF and a reachable database (BASE.sqlite beside it or
// the PostgreSQL server of BASE.INF [Database]): checked, opened, created, reindexed.
#pragma once

#include "engine/connectionoptions.h"
#include "engine/database.h"
#include "engine/indexdefinition.h"

#include <QList>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class IniFile;

class DataFolder {
public:
    static inline const QString kBaseInf = QStringLiteral("BASE.INF");
    static inline const QString kTagsInf = QStringLiteral("TAGS.INF");
    static inline const QString kDatabaseSection = QStringLiteral("Database");
    // Present while `create` builds the folder; left by one that was stopped midway.
    static inline const QString kUnderConstruction = QStringLiteral("BASE.init");
    // Present when the data written into the folder failed its verification: its first
    // line says why, and the folder is refused until it is written again.
    static inline const QString kUnusable = QStringLiteral("BASE.unusable");

    // The PostgreSQL server of a data folder, as BASE.INF [Database] names it.
    struct Server {
        QString host;
        int port = 5432;
        QString database;
        QString user;
        QString schema;   // empty: the server's default search path

        // The connection to this server; no password prompt.
        ConnectionOptions options() const
        {
            ConnectionOptions o;
            o.backend = ConnectionOptions::Backend::PostgreSQL;
            o.host = host;
            o.port = port;
            o.database = database;
            o.user = user;
            o.schema = schema;
            return o;
        }
    };

    // The index definitions of one table, in the order of TAGS.INF, and what was said
    // against the lines that cannot index (one message each, naming table and tag).
    struct TableTags {
        QString table;   // spelled as the catalogue spells it
        QList<IndexDefinition> definitions;
        QStringList refused;
    };

    // What a check found: problems make the folder unusable, warnings do not.
    struct Findings {
        QStringList problems;
        QStringList warnings;
        QStringList details;   // the engine's own words behind the problems, for the error log
        bool usable() const { return problems.isEmpty(); }
    };

    // A key written into BASE.INF when a folder is created.
    struct Setting {
        QString section;
        QString key;
        QString value;
    };

    // Fills a freshly created database inside the creating transaction; false with
    // `error` set undoes the whole creation.
    using Filler = std::function<bool(Database& db, QString* error)>;

    explicit DataFolder(const QString& path);

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

    // Asked once when the server wants a password that ~/.pgpass does not give.
    void setPasswordPrompt(std::function<QString()> prompt) { m_prompt = std::move(prompt); }

    // BASE.INF is there (readable or not: that is for connectionOptions to say).
    bool hasBaseInf() const;
    // The sections of BASE.INF that the program reads.
    static QStringList programSections();
    // A warning when BASE.INF holds none of the program's sections (empty or foreign
    // text): every setting then takes its default, documents get no owner. Empty else.
    QString settingsWarning() const;
    // Why the folder must not be worked in when an import marked it unusable; empty
    // when it carries no such mark.
    QString unusableProblem() const;
    // What SQLite's page check finds wrong in the database file (nothing for a server,
    // whose storage is its own): the user's summary and the check's own lines.
    struct Damage {
        QString summary;   // empty: no damage found
        QStringList details;
    };
    Damage damage(Database& db) const;
    // Where the database is; nothing (with `error`) when BASE.INF is missing or its
    // [Database] section cannot name a server.
    std::optional<ConnectionOptions> connectionOptions(QString* error) const;

    // Looks at the folder without writing anything and says what keeps it from use.
    Findings check() const;

    // Opens the database of a folder that passes the file checks; never creates one.
    std::unique_ptr<Database> open(QString* error) const;

    // Creates a data folder: the database with every table of the catalogue, TAGS.INF
    // with the standard tags, and BASE.INF (written last, as it marks the folder). A
    // folder or server that already holds a database is refused. Nothing is left
    // behind when any step fails; a folder whose creation was stopped midway (killed)
    // is recognised by its BASE.init and made again.
    bool create(const std::optional<Server>& server, const QList<Setting>& settings, QString* error,
                const Filler& fill = {}) const;

    // TAGS.INF read and checked against the database's tables: nothing (with `error`)
    // when the file is missing. A line that is malformed or cannot index is left out of
    // its table's definitions and named in its `refused`; sections that name no table of
    // the database are skipped with a warning.
    std::optional<QList<TableTags>> readTags(Database& db, QString* error, QStringList* warnings = nullptr) const;
    // Rebuilds every table that has a section in TAGS.INF. A fault of TAGS.INF as a whole
    // changes nothing; otherwise the tables are taken exclusively one by one in the
    // catalogue's order, and the first that another copy has open stops the rebuild there:
    // the tables before it keep their new indexes, and `error` names it. A line that cannot
    // index is named in `refused` and the other tags are built.
    bool reindex(Database& db, QString* error, QStringList* warnings = nullptr, QStringList* refused = nullptr) const;
    // The message for a TAGS.INF line that cannot index.
    static QString refusal(const QString& table, const QString& tag, const QString& value, const QString& reason);
    // The messages for the tags a rebuild of the table left out or built without uniqueness.
    static QStringList refusals(const QString& table, const QList<Database::RefusedTag>& refused);

    // The SQLite database file (or its folder, which the journal needs) cannot be written.
    bool isDatabaseReadOnly() const;
    // The folder lies on a network file system, where SQLite's locks are not reliable.
    bool isOnNetworkFileSystem() const;
    static bool isNetworkFileSystemType(quint64 type);
    static QString networkWarning();

    // The standard TAGS.INF text: one section per table, the tags the program uses.
    static QString standardTagsText(const Catalogue& catalogue);

private:
    static std::optional<IndexDefinition> parseTagsEntry(const QString& tag, const QString& value, QString* error);
    bool checkFiles(QStringList* problems) const;
    bool checkConfiguration(QStringList* problems, QStringList* warnings) const;
    void checkDatabase(Findings& findings) const;
    bool checkTables(Database& db, QStringList* problems) const;
    bool reindexTable(Database& db, const QString& table, const TableTags* tags, QString* error,
                      QStringList* messages) const;
    bool refuseExisting(const std::optional<Server>& server, QString* error) const;
    QStringList createdFiles(const std::optional<Server>& server) const;
    void removeFiles(const QStringList& names) const;
    bool writeBaseInf(const std::optional<Server>& server, const QList<Setting>& settings, QString* error) const;
    bool build(Database& db, const Filler& fill, QString* error) const;
    ConnectionOptions optionsFor(const Server& server) const;
    std::optional<ConnectionOptions> serverOptions(const IniFile& ini, QString* error) const;
    static int lockWait(const IniFile& ini);

    QString m_path;
    std::function<QString()> m_prompt;
};
