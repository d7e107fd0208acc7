/*
 * Puts the shipped print forms into the Reports subfolder of a data folder and tells which were
 * written and which were kept. run() reads the arguments, checks that the path is a data folder
 * and hands over to install(). InitCommand calls install() directly for a folder it has just
 * created, so that check belongs to run() alone.
 */
#include "ctl/formscommand.h"

#include "engine/datafolder.h"
#include "reports/shippedforms.h"

#include <QDir>
#include <QFileInfo>

QString FormsCommand::summary() const
{
    return QStringLiteral("записывает в папку Reports недостающие формы печати (с --force — все заново)");
}

bool FormsCommand::install(const QString& folder, bool force, QTextStream& out, QTextStream& err)
{
    const QString reports = QDir(folder).filePath(QStringLiteral("Reports"));
    const ShippedForms::Result result = ShippedForms::install(reports, force);
    if (!result.ok) {
        err << "ambarctl forms: " << result.error << '\n';
        return false;
    }
    if (!result.written.isEmpty())
        out << "Записаны формы: " << result.written.join(QStringLiteral(", ")) << '\n';
    if (!result.kept.isEmpty())
        out << "Оставлены формы фирмы: " << result.kept.join(QStringLiteral(", ")) << '\n';
    return true;
}

int FormsCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString folder;
    bool force = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--force")) {
            force = true;
        } else if (arg.startsWith(QLatin1String("--")) || !folder.isEmpty() || arg.isEmpty()) {
            // An unknown option, a second folder or an empty argument ends here, so `forms A B`
            // writes nothing, not even into A.
            err << "ambarctl forms: " << synopsis() << '\n';
            return kInvalidInput;
        } else {
            folder = arg;
        }
    }
    if (folder.isEmpty()) {
        err << "ambarctl forms: укажите папку данных\n";
        return kInvalidInput;
    }
    // Checked before install(), so that a mistyped path gives an error instead of a stray Reports
    // folder.
    if (!QFileInfo::exists(QDir(folder).filePath(DataFolder::kBaseInf))) {
        err << "ambarctl forms: " << QDir::toNativeSeparators(folder) << " не папка данных (нет "
            << DataFolder::kBaseInf << ")\n";
        return kFailure;
    }
    return install(folder, force, out, err) ? kSuccess : kFailure;
}
