/*
 * One static table, keyed by upper-case face, serves both ways of finding a font. family() and
 * font() look a face up in it directly, while install() hands the same pairs to Qt as
 * substitutions.
 */
#include "reports/reportfonts.h"

#include <QHash>

namespace {

// Liberation keeps the widths of the three classic faces; DejaVu stands for the rest.
const QHash<QString, QString>& faces()
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("ARIAL"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ARIAL CYR"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("HELVETICA"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ARIAL NARROW"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("TIMES NEW ROMAN"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("TIMES NEW ROMAN CYR"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("TIMES"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("COURIER NEW"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("COURIER NEW CYR"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("COURIER"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("TAHOMA"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("VERDANA"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("MS SANS SERIF"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("MS SERIF"), QStringLiteral("DejaVu Serif")},
        {QStringLiteral("LUCIDA CONSOLE"), QStringLiteral("DejaVu Sans Mono")},
    };
    return map;
}

}   // namespace

QString ReportFonts::family(const QString& face)
{
    // Trimming and upper-casing match the table's keys, so " Arial " is found. An unknown face
    // comes back trimmed but in its own letter case.
    const QString key = face.trimmed().toUpper();
    if (key.isEmpty())
        return QStringLiteral("Liberation Sans");
    return faces().value(key, face.trimmed());
}

QFont ReportFonts::font(const QString& face, double size, int style)
{
    QFont font(family(face));
    // QFont takes only point sizes above zero, so anything else becomes 10.
    font.setPointSizeF(size > 0 ? size : 10);
    // The style is a sum of bits, each tested alone: 5 is bold with underline, 131 is bold, italic
    // and strike-through.
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 128);
    return font;
}

void ReportFonts::install()
{
    const QHash<QString, QString>& map = faces();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Substitutions are looked up by the face as written; the capitalised form is what forms hold.
        QString face = it.key().toLower();
        // Capitalises the first letter and each one after a space: "COURIER NEW" becomes "Courier
        // New".
        for (qsizetype i = 0; i < face.size(); ++i) {
            if (i == 0 || face[i - 1] == ' ')
                face[i] = face[i].toUpper();
        }
        // A face that already has a substitution is left as it is, so calling install() for every
        // PDF does not pile up entries.
        if (QFont::substitutes(face).isEmpty())
            QFont::insertSubstitution(face, it.value());
    }
}
