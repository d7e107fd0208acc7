// ReportPdfSave: the preview's "Сохранить в PDF" button: the report the preview shows is
// written to a PDF file the clerk names, to send or keep.
#pragma once

#include <QString>

class QPrintPreviewDialog;
class QWidget;
class ReportRun;

class ReportPdfSave {
public:
    static QString caption() { return QStringLiteral("Сохранить в PDF"); }
    // Puts the button on the preview's tool bar.
    static void addTo(QPrintPreviewDialog& dialog, ReportRun& run);
    // Writes the report to the file; a failure is shown to the clerk. False then.
    static bool save(ReportRun& run, const QString& path, QWidget* parent);
    // The file name offered: the print's title, without characters a file name cannot hold.
    static QString suggestedName(const QString& title);
};
