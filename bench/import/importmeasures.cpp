/*
 * Times an import of old DBF tables done by the ambarctl command against a direct bulk insert of
 * the same records. open() must come first, as the raw side loops over the tables it loads. Each
 * round has a setup step: oursSetup() removes the previous target and names a new schema on
 * PostgreSQL, rawSetup() empties the raw tables. Both sides answer the InvData row count or -1,
 * and ours also collects the writing time the command prints, from which writingMs() takes the
 * median.
 */
#include "importmeasures.h"

#include "bulkinserter.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>

ImportMeasures::ImportMeasures(Database& raw, const QString& oldFolder, const QString& work)
    : m_raw(raw), m_old(oldFolder), m_work(work)
{
}

bool ImportMeasures::open()
{
    for (const char* name : {"Customer", "Item", "Supply", "SupData", "Invoice", "InvData"}) {
        auto table = std::make_shared<DbfTable>();
        if (!table->open(QDir(m_old).filePath(QString::fromLatin1(name) + QStringLiteral(".dbf")))) {
            m_error = table->errorString();
            return false;
        }
        m_tables.append({QString::fromLatin1(name), table});
    }
    return true;
}

// Empty for SQLite, where the target folder is enough. On PostgreSQL the schema name must already
// have been set by oursSetup(); port and user are passed only when their variables are set.
QStringList ImportMeasures::serverArguments() const
{
    if (m_raw.kind() != SqlBackend::Kind::PostgreSQL)
        return {};
    QStringList args {"--server",   qEnvironmentVariable("AMBAR_PG_HOST"),
                      "--database", qEnvironmentVariable("AMBAR_PG_DB", QStringLiteral("ambar_test")),
                      "--schema",   m_schema};
    if (!qEnvironmentVariableIsEmpty("AMBAR_PG_PORT"))
        args << "--port" << qEnvironmentVariable("AMBAR_PG_PORT");
    if (!qEnvironmentVariableIsEmpty("AMBAR_PG_USER"))
        args << "--user" << qEnvironmentVariable("AMBAR_PG_USER");
    return args;
}

bool ImportMeasures::dropTarget()
{
    QDir(QDir(m_work).filePath(QStringLiteral("new"))).removeRecursively();
    if (!m_schema.isEmpty()
        && !m_raw.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(SqlBackend::quote(m_schema)))) {
        m_error = m_raw.lastError();
        return false;
    }
    // Cleared only after the drop succeeded, so a failed drop keeps the name for the next attempt,
    // at the latest in the destructor.
    m_schema.clear();
    return true;
}

bool ImportMeasures::oursSetup()
{
    if (!dropTarget())
        return false;
    if (m_raw.kind() == SqlBackend::Kind::PostgreSQL)
        m_schema = QStringLiteral("bench_import_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_round);
    return true;
}

qint64 ImportMeasures::ours()
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"),
               QStringList {"import", m_old, QDir(m_work).filePath(QStringLiteral("new"))} + serverArguments());
    // Waits without a time limit, since a large import may take long. A failed start, a crash and
    // a non-zero exit code all count as failure, with the command's own output as the message.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_error = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return -1;
    }
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString written = QStringLiteral("Данные записаны за ");
    const qsizetype phase = out.indexOf(written);
    // Keeps the text up to the next space: "Данные записаны за 5230 " gives 5230. Without the
    // phrase the round adds no time.
    if (phase >= 0)
        m_writingMs.append(out.mid(phase + written.size()).section(QChar(' '), 0, 0).toDouble());
    // The last mention is the one used, and 11 is the length of the searched text, so the number
    // starts right after it. If it is missing, the round fails.
    const qsizetype at = out.lastIndexOf(QStringLiteral("  InvData: "));
    return at < 0 ? -1 : out.mid(at + 11).section(QChar(' '), 0, 0).toLongLong();
}

bool ImportMeasures::rawSetup()
{
    // Only rows are deleted, the tables stay; raw() numbers its records from 1 again each round.
    for (const auto& [name, table] : m_tables) {
        if (!m_raw.run(QStringLiteral("DELETE FROM %1").arg(SqlBackend::quote(name)))) {
            m_error = m_raw.lastError();
            return false;
        }
    }
    return true;
}

qint64 ImportMeasures::raw()
{
    // One transaction covers all the tables, so a failed insert rolls back those already loaded
    // too.
    if (!m_raw.begin_transaction())
        return -1;
    qint64 written = 0;
    for (const auto& [name, table] : m_tables) {
        const TableSchema* schema = m_raw.schema(name);
        QStringList columns {QStringLiteral("_recno"), QStringLiteral("_deleted")};
        // Runs parallel to the DBF fields: target i belongs to column i + 2, after _recno and
        // _deleted.
        QList<const FieldSchema*> targets;
        for (const DbfField& field : table->fields()) {
            targets.append(schema->field(field.name));
            columns.append(targets.last()->name());
        }
        BulkInserter insert(m_raw.connection(), name, columns);
        for (qint64 r = 0; r < table->recordCount(); ++r) {
            // DBF records are counted from 0 here and _recno from 1. Deleted records are copied
            // too, with their mark.
            QVariantList row {r + 1, table->isDeleted(r) ? 1 : 0};
            for (int i = 0; i < targets.size(); ++i)
                row.append(m_raw.backend().encode(table->value(r, i), *targets.at(i)));
            if (!insert.add(row)) {
                m_error = insert.error();
                (void)m_raw.rollback_transaction();
                return -1;
            }
        }
        if (!insert.finish()) {
            m_error = insert.error();
            (void)m_raw.rollback_transaction();
            return -1;
        }
        // Only this table's count is returned, the same figure ours() reads from the command's
        // output.
        if (name == QLatin1String("InvData"))
            written = table->recordCount();
    }
    return m_raw.commit_transaction() ? written : -1;
}

double ImportMeasures::writingMs() const
{
    if (m_writingMs.isEmpty())
        return 0;
    // The first round is the untimed warm-up.
    QList<double> rounds = m_writingMs.size() > 1 ? m_writingMs.mid(1) : m_writingMs;
    std::sort(rounds.begin(), rounds.end());
    // The middle of the sorted times: four samples leave three after the warm-up, and index 1 is
    // taken. An even number gives the upper of the two middle ones.
    return rounds.at(rounds.size() / 2);
}
