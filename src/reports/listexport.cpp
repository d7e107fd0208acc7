#include "reports/listexport.h"

#include "app/userinterface.h"
#include "reports/excelexport.h"
#include "reports/exportpaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

// The shell's number for a file no program is registered for.
constexpr int kNoAssociation = 31;

ListExport::Opener& opener()
{
    static ListExport::Opener current;
    return current;
}

void tell(const QString& text, int code, const QString& title)
{
    if (UserInterface* ui = UserInterface::current())
        ui->messageBox(text, code, title);
}

}   // namespace

void ListExport::setOpener(Opener next) { opener() = std::move(next); }

int ListExport::open(const QString& file, bool print)
{
    if (opener())
        return opener()(file, print);
    // The desktop has no printing by association: a file to print is opened for it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? 42 : kNoAssociation;
}

QString ListExport::toExcel(const ListSheet& sheet, const QString& base)
{
    UserInterface* ui = UserInterface::current();
    if (ui)
        ui->showInfo(QStringLiteral("Экспорт данных ..."));
    const QString path = ExportPaths::excelPath(sheet.caption, base);
    QString error;
    const bool written = ExcelExport::write(sheet, path, &error);
    if (ui)
        ui->hideInfo();
    if (!written) {
        tell(QStringLiteral("Возникла ошибка при экспорте данных\nСообщение \"%1\".").arg(error),
             MessageIcon::Exclamation, QDir::toNativeSeparators(path));
        return QString();
    }
    if (const int code = open(path, false); code < 32)
        tell(QStringLiteral("Ошибка # %1 при загрузке документа").arg(code), MessageIcon::Exclamation, excelTitle());
    return path;
}

QString ListExport::toHtml(const ListSheet& sheet, int oper, const QString& base, const HtmlExport::Progress& progress)
{
    const QString path = ExportPaths::htmlPath(sheet.caption, base);
    QString error;
    if (!HtmlExport::write(sheet, path, &error, progress)) {
        tell(QStringLiteral("Возникла ошибка при экспорте данных\nСообщение \"%1\".").arg(error),
             MessageIcon::Exclamation, QDir::toNativeSeparators(path));
        return QString();
    }
    // A file that does not open is not reported for HTML: the browser may say it itself.
    (void)open(path, oper == 2);
    return path;
}
