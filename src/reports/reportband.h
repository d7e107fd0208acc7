// ReportBand: one band of a report form (title, page header, group header and footer,
// detail, page footer, summary, column header and footer) with its height and rules.
#pragma once

#include "core/value.h"

#include <QHash>
#include <QString>

struct ReportBand {
    enum class Kind {
        Title = 0,
        PageHeader = 1,
        ColumnHeader = 2,
        GroupHeader = 3,
        Detail = 4,
        GroupFooter = 5,
        ColumnFooter = 6,
        PageFooter = 7,
        Summary = 8
    };

    Kind kind = Kind::Detail;
    QString uniqueId;
    double height = 0;      // ten-thousandths of an inch
    QString expression;     // a group's expression
    bool newPage = false;   // group: each group on a new page; title and summary: own page
    bool newColumn = false;
    bool resetPageNumber = false;
    bool reprintHeader = false;   // group header repeated on each page of the group
    double keepSpace = 0;         // group: a new page when less than this is left
    QString onEntry;              // expressions run when the band begins and ends
    QString onExit;

    QHash<QString, Value> extra;   // columns kept for writing back

    bool operator==(const ReportBand&) const = default;
};
