/*
 * Turns a window caption into the full path of an export file. The caption first gets the
 * replacements of its format, then safeBase() makes one plain file name of it, the extension is
 * added, and inFolder() makes the folder and joins the parts.
 */
#include "reports/exportpaths.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Counted before the extension and a possible "_" are added, so an Excel name has at most 126
// characters.
constexpr int kLongestBase = 120;

}   // namespace

QString ExportPaths::safeBase(QString name)
{
    for (QChar& c : name) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = ' ';
    }
    // Points and blanks at the ends mean nothing to a file system and hide ".." tricks.
    static const QRegularExpression ends(QStringLiteral("^[\\s.]+|[\\s.]+$"));
    name.remove(ends);
    name.replace(QStringLiteral(".."), QStringLiteral("."));
    name = name.left(kLongestBase).trimmed();
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "con.txt" becomes "_con.txt": Windows takes these names for devices even with an extension.
    if (device.match(name).hasMatch())
        name.prepend('_');
    return name.isEmpty() ? QStringLiteral("Список") : name;
}

QString ExportPaths::excelName(const QString& caption)
{
    QString name = caption;
    // Done before safeBase(), which would make a blank of the quote.
    name.replace('"', '\'');
    for (QChar& c : name) {
        if (QStringLiteral(".,;:+-\\/*(){}[]!@#$%^&").contains(c))
            c = ' ';
    }
    return safeBase(name) + QStringLiteral(".xlsx");
}

QString ExportPaths::htmlName(const QString& caption)
{
    QString name = caption;
    name.replace('"', '\'');
    const qsizetype point = name.lastIndexOf('.');
    // "list.prn" gives "list.HTM"; a caption without a point stays whole.
    if (point >= 0)
        name.truncate(point);
    return safeBase(name) + QStringLiteral(".HTM");
}

QString ExportPaths::inFolder(const QString& base, const QString& folder, const QString& name)
{
    QDir dir(base.isEmpty() ? QDir::currentPath() : base);
    dir.mkpath(folder);
    return QDir::cleanPath(dir.filePath(folder + '/' + name));
}

QString ExportPaths::excelPath(const QString& caption, const QString& base)
{
    return inFolder(base, QStringLiteral("Export/Excel"), excelName(caption));
}

QString ExportPaths::htmlPath(const QString& caption, const QString& base)
{
    return inFolder(base, QStringLiteral("Export/Html"), htmlName(caption));
}
