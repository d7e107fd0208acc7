/*
 * Runs the whole move of an old data folder into a new one from the command line. The arguments
 * are parsed and the target's place checked before anything is touched; then the old folder is
 * opened, the remains of a rejected import are cleared, and the target is created with
 * FolderImport as its filler. The import object collects notes, differences and the row count
 * while the target is being created, and run() turns them into messages and an exit code
 * afterwards.
 */
#include "ctl/importcommand.h"

#include "ctl/folderimport.h"
#include "ctl/oldfolder.h"
#include "ctl/passwordprompt.h"
#include "ctl/serverkeys.h"
#include "engine/sqlitebackend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

QString ImportCommand::synopsis() const
{
    return QStringLiteral("СТАРАЯ_ПАПКА НОВАЯ_ПАПКА [--server ХОСТ [--port ПОРТ] --database БАЗА "
                          "[--user ПОЛЬЗОВАТЕЛЬ] [--schema СХЕМА]]");
}

QString ImportCommand::summary() const
{
    return QStringLiteral("переносит старую папку данных (таблицы DBF) в новую и проверяет перенос");
}

// Server options may stand before, between or after the folders: each argument is offered to
// ServerKeys first, and what it does not take must be a folder. take() gets the address of `i` so
// that it can step over an option's value.
std::optional<ImportCommand::Options> ImportCommand::parse(const QStringList& args, QString* error)
{
    Options options;
    ServerKeys server;
    QStringList folders;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const ServerKeys::Taken taken = server.take(args, &i, error);
        if (taken == ServerKeys::Taken::Refused)
            return std::nullopt;
        if (taken == ServerKeys::Taken::Yes)
            continue;
        if (arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("неизвестный параметр %1").arg(arg);
            return std::nullopt;
        }
        folders.append(arg);
    }
    // Exactly two non-empty folders are accepted. With three, the message names the third; with
    // fewer, or with an empty one, it asks for both.
    if (folders.size() != 2 || folders.at(0).isEmpty() || folders.at(1).isEmpty()) {
        *error = folders.size() > 2 ? QStringLiteral("лишний аргумент %1").arg(folders.at(2))
                                    : QStringLiteral("укажите старую папку данных и новую");
        return std::nullopt;
    }
    if (!server.finish(&options.server, error))
        return std::nullopt;
    options.old = folders.at(0);
    options.target = folders.at(1);
    return options;
}

// Both paths are compared in canonical form, so a symbolic link or a `..` cannot hide that the
// target lies in the old folder. A missing old folder has an empty canonical path and gives false;
// run() then goes on to open it.
bool ImportCommand::insideOld(const Options& options)
{
    const QString old = QFileInfo(options.old).canonicalFilePath();
    // The new folder may not exist yet: its nearest existing parent decides.
    QFileInfo target(QFileInfo(options.target).absoluteFilePath());
    // Collects the part of the path that does not exist yet. For old `/a/old` and target
    // `/a/old/x/y` the loop stops at `/a/old` with the tail `x/y/`, and the resolved path is
    // `/a/old/x/y`, which is inside.
    QString tail;
    while (!target.exists() && !target.isRoot()) {
        tail = target.fileName() + QChar('/') + tail;
        target = QFileInfo(target.absolutePath());
    }
    const QString resolved = QDir::cleanPath(target.canonicalFilePath() + QChar('/') + tail);
    // The added slash keeps a sibling apart: `/a/old2` begins with `/a/old` but not with
    // `/a/old/`.
    return !old.isEmpty() && (resolved == old || resolved.startsWith(old + QChar('/')));
}

// Without the unusable mark nothing is removed and the result is true, so a folder in normal use
// keeps its files.
bool ImportCommand::clearUnusable(const DataFolder& folder, const std::optional<DataFolder::Server>& server,
                                  QString* error)
{
    if (!QFileInfo::exists(folder.filePath(DataFolder::kUnusable)))
        return true;
    if (server) {
        // The server's tables belong to the database there, not to the folder: they are
        // not dropped on the administrator's behalf.
        *error = QStringLiteral("Папка %1 помечена как непригодная после прошлого переноса. Очистите базу %2 на "
                                "сервере %3 (или укажите другую) и удалите файлы папки, затем повторите перенос.")
                     .arg(QDir::toNativeSeparators(folder.path()), server->database, server->host);
        return false;
    }
    // The mark goes last: if an earlier file cannot be removed, the folder stays marked and the
    // next run clears it again. The journal has to go as well, since SQLite could try to roll a
    // leftover one back into a new database of the same name.
    for (const QString& name : {DataFolder::kBaseInf, DataFolder::kTagsInf, SqliteBackend::kDatabaseFile,
                                SqliteBackend::kDatabaseFile + QStringLiteral("-journal"), DataFolder::kUnusable}) {
        if (QFileInfo::exists(folder.filePath(name)) && !QFile::remove(folder.filePath(name))) {
            *error = QStringLiteral("Не удалось удалить файл %1 прошлого переноса.")
                         .arg(QDir::toNativeSeparators(folder.filePath(name)));
            return false;
        }
    }
    return true;
}

int ImportCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    const std::optional<Options> options = parse(args, &error);
    if (!options) {
        err << "ambarctl import: " << error << '\n';
        return kInvalidInput;
    }
    if (insideOld(*options)) {
        err << "ambarctl import: новая папка не может быть старой папкой или лежать в ней: в старую папку "
               "ничего не записывается.\n";
        return kInvalidInput;
    }
    OldFolder old(options->old);
    // Opened before clearUnusable(), so an old folder that cannot be read leaves the target's
    // files as they are.
    if (!old.open()) {
        err << "ambarctl import: " << old.errorString() << '\n';
        return kFailure;
    }
    DataFolder target(options->target);
    target.setPasswordPrompt(PasswordPrompt::forTerminal());
    if (!clearUnusable(target, options->server, &error)) {
        err << "ambarctl import: " << error << '\n';
        return kFailure;
    }
    // endl flushes, so the line is seen before the long work starts.
    out << "Перенос " << QDir::toNativeSeparators(options->old) << " → " << QDir::toNativeSeparators(options->target)
        << ": таблиц " << old.tables().size() << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    // Declared outside the filler because its results are read after create() returns; the lambda
    // holds only a reference to it.
    FolderImport import(old, target, out);
    const DataFolder::Filler fill = [&import](Database& db, QString* reason) { return import.fill(db, reason); };
    if (!target.create(options->server, import.settings(), &error, fill)) {
        err << "ambarctl import: " << error << '\n';
        err << "Новая папка данных не создана.\n";
        return kFailure;
    }
    for (const QString& note : import.notes())
        warn(err, note);
    if (!import.differences().isEmpty()) {
        out << "Перенос не подтверждён: расхождений " << import.differences().size() << '\n';
        for (const QString& difference : import.differences())
            out << "  " << difference << '\n';
        out << "Папка " << QDir::toNativeSeparators(options->target)
            << " сохранена, но помечена как непригодная для работы.\n";
        // Differences count as a failure for the calling script even though the folder is kept.
        return kFailure;
    }
    out << "Готово: таблиц " << old.tables().size() << ", строк " << import.rows() << ", " << timer.elapsed()
        << " мс; расхождений нет.\n";
    return kSuccess;
}
