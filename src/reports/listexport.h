// ListExport: the two Service-menu exports of a list, to Excel and to HTML: the file in
// its folder, the messages of a failure, and the file opened with the desktop's program.
#pragma once

#include "reports/htmlexport.h"
#include "reports/listsheet.h"

#include <QString>
#include <functional>

class ListExport {
public:
    // Opens (or prints) a file with the program the desktop has for it; answers a shell
    // code: above 32 when it opened, the reason's number otherwise.
    using Opener = std::function<int(const QString& file, bool print)>;

    static void setOpener(Opener opener);

    static QString excelTitle() { return QStringLiteral("Экспорт в Excel"); }
    static QString htmlTitle() { return QStringLiteral("Экспорт в Html"); }
    static QString unfitText() { return QStringLiteral("Форма списка не соответствует спецификации экспорта"); }

    // Writes Export/Excel/<caption>.xlsx below `base` and opens it; the path written, or
    // empty when the export failed (the user has been told why).
    static QString toExcel(const ListSheet& sheet, const QString& base = QString());
    // Writes Export/Html/<caption>.HTM and opens it, or prints it for `oper` 2.
    static QString toHtml(const ListSheet& sheet, int oper = 0, const QString& base = QString(),
                          const HtmlExport::Progress& progress = {});

private:
    static int open(const QString& file, bool print);
};
