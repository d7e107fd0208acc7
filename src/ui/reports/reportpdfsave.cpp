/*
 * Adds a button to the preview's tool bar that asks for a file name and has the run write itself
 * there as a PDF. The button's handler refers to both dialog and run, so the run must live as long
 * as the dialog.
 */
#include "ui/reports/reportpdfsave.h"

#include "reports/reportrun.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>

void ReportPdfSave::addTo(QPrintPreviewDialog& dialog, ReportRun& run)
{
    auto* bar = dialog.findChild<QToolBar*>();
    if (!bar)
        return;
    bar->addSeparator();
    QAction* action = bar->addAction(caption());
    action->setObjectName(QStringLiteral("savePdf"));
    action->setToolTip(caption());
    QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &run] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString path =
            QFileDialog::getSaveFileName(&dialog, caption(), QDir(folder).filePath(suggestedName(run.request().title)),
                                         QStringLiteral("PDF (*.pdf)"));
        // The path is empty when the file dialog is cancelled, and nothing is written then.
        if (!path.isEmpty())
            save(run, path, &dialog);
    });
}

bool ReportPdfSave::save(ReportRun& run, const QString& path, QWidget* parent)
{
    QString error;
    if (run.writePdf(path, &error))
        return true;
    QMessageBox::warning(parent, caption(),
                         QStringLiteral("Файл %1 не записан: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

// A title "Sales: 1/2" becomes "Sales 1 2.pdf": each run of forbidden characters turns into a
// space and simplified() joins the doubled ones. A title with nothing left gets the default name.
QString ReportPdfSave::suggestedName(const QString& title)
{
    QString name = title.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral(" "));
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("Отчет") : name) + QStringLiteral(".pdf");
}
