/*
 * Both dialogs work on one shared printer, so what is set in one shows in the other. It is built
 * at the first call, which must come after the application object exists.
 */
#include "ui/dialogs/printers.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

QPrinter& Printers::printer()
{
    static QPrinter instance(QPrinter::HighResolution);
    return instance;
}

bool Printers::pageSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&printer(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Printers::select(QWidget* parent)
{
    QPrintDialog dialog(&printer(), parent);
    return dialog.exec() == QDialog::Accepted;
}
