/*
 * Works out a form's structure by scanning its band and object lists on each call. Nothing is
 * cached, so an index it returned may point elsewhere once those lists change. Bands are tied to
 * the file's vertical positions by bandTop and bandAt, which must count the same bar under each
 * band.
 */
#include "reports/reportform.h"

ReportForm ReportForm::blank()
{
    ReportForm form;
    form.header.printer = {{QStringLiteral("ORIENTATION"), QStringLiteral("0")},
                           {QStringLiteral("PAPERSIZE"), QStringLiteral("9")},
                           {QStringLiteral("COLOR"), QStringLiteral("1")}};
    form.header.columnWidth = 75000;
    for (const auto kind : {ReportBand::Kind::PageHeader, ReportBand::Kind::Detail, ReportBand::Kind::PageFooter}) {
        ReportBand band;
        band.kind = kind;
        band.height = 2500;
        form.bands.append(band);
    }
    return form;
}

int ReportForm::band(ReportBand::Kind kind) const
{
    for (int i = 0; i < bands.size(); ++i) {
        if (bands[i].kind == kind)
            return i;
    }
    return -1;
}

QList<int> ReportForm::groupHeaders() const
{
    QList<int> result;
    for (int i = 0; i < bands.size(); ++i) {
        if (bands[i].kind == ReportBand::Kind::GroupHeader)
            result.append(i);
    }
    return result;
}

int ReportForm::groupFooter(int group) const
{
    // Footers come in the reverse order of their headers: the innermost first.
    QList<int> footers;
    for (int i = 0; i < bands.size(); ++i) {
        // Prepending undoes the reversed order. With two groups whose footers are bands 5 and 6,
        // the list becomes 6, 5: group 0, the outermost, gets band 6 and group 1 gets band 5.
        if (bands[i].kind == ReportBand::Kind::GroupFooter)
            footers.prepend(i);
    }
    return group >= 0 && group < footers.size() ? footers[group] : -1;
}

QList<int> ReportForm::objectsIn(int band) const
{
    QList<int> result;
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i].band == band)
            result.append(i);
    }
    return result;
}

double ReportForm::bandTop(int band) const
{
    double top = 0;
    for (int i = 0; i < band && i < bands.size(); ++i)
        top += bands[i].height + kBandBar;
    return top;
}

int ReportForm::bandAt(double layoutTop) const
{
    // An object drawn a little above its band's top (onto the bar above it) still
    // belongs to that band: the bar goes with the band below it.
    int result = 0;
    double top = 0;
    for (int i = 0; i < bands.size(); ++i) {
        // Half a bar of tolerance is about 1042. With a first band 2500 high, the second begins at
        // about 4583, so position 3600 already belongs to it while 3500 stays in the first.
        // Positions below the last band give the last one, and a form without bands gives 0.
        if (top <= layoutTop + kBandBar / 2)
            result = i;
        top += bands[i].height + kBandBar;
    }
    return result;
}

QString ReportForm::labelText(const QString& expression)
{
    const QString text = expression.trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2) {
        const QChar first = text.front();
        const QChar last = text.back();
        if ((first == '"' && last == '"') || (first == '\'' && last == '\'') || (first == '[' && last == ']'))
            return text.mid(1, text.size() - 2);
    }
    return text;
}

QString ReportForm::quoted(const QString& text)
{
    // Picks a delimiter the text does not contain, so 5" is enclosed in single quotes; brackets
    // serve when both kinds occur.
    if (!text.contains('"'))
        return '"' + text + '"';
    if (!text.contains('\''))
        return '\'' + text + '\'';
    return '[' + text + ']';
}
