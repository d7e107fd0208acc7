// HtmlExport: a list written as an HTML table in Windows-1251 with the list's captions,
// column widths as shares of the whole and numbers aligned to the right.
#pragma once

#include "reports/listsheet.h"

#include <QByteArray>
#include <QString>
#include <functional>

class HtmlExport {
public:
    // Told the share of the rows written after each row.
    using Progress = std::function<void(double)>;

    // Writes the file through a temporary one, so that a failure leaves the old file; the
    // table goes back to its row. False and the reason when it cannot be written.
    static bool write(const ListSheet& sheet, const QString& path, QString* error, const Progress& progress = {});
    // A text of the data as it goes into the page: `&`, `<`, `>` and `"` escaped, and the
    // characters Windows-1251 lacks as numeric character references.
    static QByteArray escaped(const QString& text);
    // The same added to the end of `out`.
    static void appendEscaped(QByteArray& out, const QString& text);
};
