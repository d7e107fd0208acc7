#include "core/lettercase.h"

#include "core/codepage.h"

namespace {

bool inPage(QChar c) { return c.unicode() < 0x80 || CodePage::windows1251().toByte(c) >= 0; }

QChar mapped(QChar c, QChar other) { return inPage(other) ? other : c; }

// Characters of the page are mapped one by one; the runs between them go through
// Unicode's own mapping of whole strings, which keeps surrogate pairs together and may
// change a run's length (German sharp s to "SS").
template <typename MapChar, typename MapRun> QString mapCase(const QString& text, MapChar mapChar, MapRun mapRun)
{
    QString out;
    out.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!inPage(text[i]))
            continue;
        out += mapRun(text.mid(runStart, i - runStart));
        out += mapChar(text[i]);
        runStart = i + 1;
    }
    out += mapRun(text.mid(runStart));
    return out;
}

}   // namespace

QChar upperCase(QChar c) { return inPage(c) ? mapped(c, c.toUpper()) : c.toUpper(); }

QChar lowerCase(QChar c) { return inPage(c) ? mapped(c, c.toLower()) : c.toLower(); }

QString upperCase(const QString& text)
{
    return mapCase(
        text, [](QChar c) { return upperCase(c); }, [](const QString& run) { return run.toUpper(); });
}

QString lowerCase(const QString& text)
{
    return mapCase(
        text, [](QChar c) { return lowerCase(c); }, [](const QString& run) { return run.toLower(); });
}
