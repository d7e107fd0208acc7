// ReportHeader: the first row of a report form: page and printer settings, columns,
// left margin and the form's default font.
#pragma once

#include "core/value.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

struct ReportHeader {
    QString uniqueId;
    qint64 timestamp = 0;
    // The printer settings as "NAME=value" lines (ORIENTATION, PAPERSIZE, COLOR...), in
    // their order, so that settings we do not use are written back as they were.
    QList<QPair<QString, QString>> printer;
    int columns = 1;
    double leftMargin = 0;    // ten-thousandths of an inch
    double columnWidth = 0;   // the width of the detail band's column
    QString fontFace = QStringLiteral("Arial");
    int fontSize = 10;
    int fontStyle = 0;
    QHash<QString, Value> extra;   // columns kept for writing back

    // A printer setting by name (letter case ignored); `fallback` when absent.
    QString setting(const QString& name, const QString& fallback = QString()) const;
    void setSetting(const QString& name, const QString& value);
    // 0 portrait, 1 landscape.
    int orientation() const { return setting(QStringLiteral("ORIENTATION"), QStringLiteral("0")).toInt(); }
    // The printer's paper code: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5.
    int paperSize() const { return setting(QStringLiteral("PAPERSIZE"), QStringLiteral("9")).toInt(); }

    bool operator==(const ReportHeader&) const = default;
};
