/*
 * Packs files into a zip with libarchive and unpacks archives flat into one folder. Compress turns
 * its source text into a sorted list of disk paths with entry names, and writes them to a
 * temporary file that takes the target's name only after each write and the close succeeded.
 * DeCompress walks the entries in stored order, screens name and type, tries the pattern, and
 * writes the data under the bare file name. Names it turned down gather in one process-wide list,
 * cleared at the start of each call, so lastRefused has to be read before the next unpacking.
 */
#include "system/archive.h"

#include "system/systemprompts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace {

QStringList& refused()
{
    static QStringList list;
    return list;
}

QString native(QString path)
{
    path.replace(u'\\', u'/');
    return path.trimmed();
}

// The info window stays up for the whole command, whichever way it ends.
struct InfoNote {
    explicit InfoNote(const QString& text) { SystemPrompts::current().showInfo(text); }
    ~InfoNote() { SystemPrompts::current().hideInfo(); }
};

// The result is false in every case, so a caller can show the message and leave in one return
// statement.
bool refuse(const QString& text, const QString& title)
{
    SystemPrompts::current().messageBox(text, 16, title);
    return false;
}

struct Source {
    QString file;    // full path on disk
    QString entry;   // name inside the archive
};

// Chooses by what `src` is on disk: a file, a folder, or otherwise a pattern. A pattern that
// matches nothing gives an empty list, which Compress treats as failure.
QList<Source> sourcesOf(const QString& src)
{
    const QFileInfo info(src);
    QList<Source> sources;
    const auto addFile = [&](const QString& file, const QDir& base) {
        sources.append({file, base.relativeFilePath(file)});
    };
    if (info.isFile()) {
        sources.append({info.absoluteFilePath(), info.fileName()});
    } else if (info.isDir()) {
        // The base is the folder's parent, so the folder's own name leads each entry: for
        // /work/docs, the file /work/docs/a.txt is stored as docs/a.txt.
        const QDir base = QFileInfo(info.absoluteFilePath()).absoluteDir();
        QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            addFile(it.next(), base);
    } else {
        // A pattern of names in its folder, and in the folders below it.
        const QDir base = info.absoluteDir();
        QDirIterator it(base.absolutePath(), {info.fileName()}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            addFile(it.next(), base);
    }
    // Directory iteration promises no order; sorting by entry name gives the same files the same
    // sequence each time.
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.entry < b.entry; });
    return sources;
}

// The whole file is read into memory first, so the size put in the header is that of the bytes
// written after it, even if the file on disk changes meanwhile.
bool writeEntry(struct archive* out, const Source& source)
{
    QFile file(source.file);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), source.entry.toUtf8().constData());
    archive_entry_set_size(entry.get(), data.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_mtime(entry.get(), QFileInfo(file).lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(out, entry.get()) != ARCHIVE_OK)
        return false;
    // libarchive returns the number of bytes written, or a negative code on error, so a short
    // write fails as well. An empty file passes as 0 == 0.
    return archive_write_data(out, data.constData(), size_t(data.size())) == data.size();
}

}   // namespace

bool Archive::Compress(const QString& carchivename, const QString& src)
{
    const QString title = QStringLiteral("Компрессор");
    if (carchivename.trimmed().isEmpty())
        return refuse(QStringLiteral("Не указано имя архива"), title);
    if (src.trimmed().isEmpty())
        return refuse(QStringLiteral("Не указано что упаковывать"), title);
    // Shown only after the argument checks, so their message boxes do not appear together with the
    // info window.
    InfoNote info(QStringLiteral("Формирование архива ..."));
    const QList<Source> sources = sourcesOf(native(src));
    if (sources.isEmpty())
        return false;
    // Written beside the archive and renamed at the end: a failure leaves no half archive.
    const QString target = QFileInfo(native(carchivename)).absoluteFilePath();
    const QString partial = target + QStringLiteral(".part");
    std::unique_ptr<struct archive, decltype(&archive_write_free)> out(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(out.get());
    if (archive_write_open_filename(out.get(), QFile::encodeName(partial).constData()) != ARCHIVE_OK)
        return false;
    bool ok = true;
    // After the first failure `ok` stays false and && skips writeEntry for the remaining sources.
    for (const Source& source : sources)
        ok = ok && writeEntry(out.get(), source);
    // The close stands left of && so that it runs even after a failed entry. It writes the zip's
    // central directory, so its own failure counts too, and it releases the file before the
    // removal below.
    ok = archive_write_close(out.get()) == ARCHIVE_OK && ok;
    if (!ok) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite, so an existing archive has to go first. The result is not
    // checked because there may be no old archive to remove.
    QFile::remove(target);
    return QFile::rename(partial, target);
}

// An empty name, a leading slash, a drive letter such as "C:", or a ".." part makes a name unsafe.
// Backslashes count as separators, so "..\a.txt" is caught too.
bool Archive::isUnsafeName(const QString& name)
{
    const QString path = QString(name).replace(u'\\', u'/');
    if (path.isEmpty() || path.startsWith(u'/')
        || QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(path).hasMatch())
        return true;
    // Whole path parts are compared: "docs/../a.txt" is unsafe, while "a..b.txt" is not.
    return path.split(u'/').contains(QStringLiteral(".."));
}

// Returns a copy, so a list the caller has taken survives the clearing by the next DeCompress.
QStringList Archive::lastRefused() { return refused(); }

// Refused and unmatched entries leave the result true. A file that cannot be opened for writing
// makes it false, yet the entries after it are still unpacked.
bool Archive::DeCompress(const QString& carchivename, const QString& cwhat, const QString& cwhere)
{
    // Cleared before the argument check, so a call that stops early does not leave the names of
    // the previous one.
    refused().clear();
    if (carchivename.trimmed().isEmpty())
        return refuse(QStringLiteral("Не указано имя архива"), QStringLiteral("Декомпрессор"));
    InfoNote info(QStringLiteral("Распаковка архива ..."));
    const QDir target(cwhere.trimmed().isEmpty() ? QDir::currentPath() : native(cwhere));
    if (!target.exists() && !QDir().mkpath(target.absolutePath()))
        return false;
    const QString pattern = native(cwhat);
    // The converted wildcard is anchored at both ends and ignores case: "*.DBF" takes a.dbf but
    // not a.dbf.bak.
    const QRegularExpression wanted(pattern.isEmpty() ? QStringLiteral(".*")
                                                      : QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
    std::unique_ptr<struct archive, decltype(&archive_read_free)> in(archive_read_new(), archive_read_free);
    // Format and compression are detected from the content, so archives other than the zips made
    // by Compress can be read.
    archive_read_support_format_all(in.get());
    archive_read_support_filter_all(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(native(carchivename)).constData(), 64 * 1024)
        != ARCHIVE_OK)
        return false;
    bool ok = true;
    struct archive_entry* entry = nullptr;
    while (archive_read_next_header(in.get(), &entry) == ARCHIVE_OK) {
        const char* utf8 = archive_entry_pathname_utf8(entry);
        // The UTF-8 form can be null when the stored name does not convert; the raw bytes are then
        // read in the system's encoding. A missing name ends up empty, which isUnsafeName turns
        // down.
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR)
            continue;
        // Links are never made: one pointing out of the folder would let a later entry
        // write through it.
        if (isUnsafeName(name) || type != AE_IFREG || archive_entry_hardlink(entry)) {
            // The name is kept as stored. The data needs no reading, since the next header call
            // skips what is left of an entry.
            refused().append(name);
            continue;
        }
        // "docs/2020/a.txt" is written as a.txt. When two entries share a file name, the later one
        // replaces the earlier.
        const QString base = name.section(u'/', -1);
        if (!wanted.match(base).hasMatch() && !wanted.match(name).hasMatch())
            continue;
        QFile file(target.filePath(base));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ok = false;
            continue;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while (archive_read_data_block(in.get(), &block, &size, &offset) == ARCHIVE_OK) {
            // Blocks carry their own offsets and a sparse entry may leave gaps, so each is placed
            // by position rather than appended.
            file.seek(offset);
            file.write(static_cast<const char*>(block), qint64(size));
        }
    }
    return ok;
}
