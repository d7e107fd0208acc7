/*
 * Both methods take the first setting whose name matches, ignoring letter case. A replaced value
 * keeps its place and the name's spelling; a new name goes last, in upper case.
 */
#include "reports/reportheader.h"

QString ReportHeader::setting(const QString& name, const QString& fallback) const
{
    for (const auto& [key, value] : printer) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return fallback;
}

void ReportHeader::setSetting(const QString& name, const QString& value)
{
    for (auto& [key, old] : printer) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            old = value;
            return;
        }
    }
    printer.append({name.toUpper(), value});
}
