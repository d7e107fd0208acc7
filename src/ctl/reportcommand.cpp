/*
 * Builds one of three reports over a data folder and prints the result as tab-separated or CSV
 * text. Arguments are parsed and the report object chosen before the application globals are
 * created, so a wrong command line touches no data. Then build connects the folder, passes the
 * filters and runs the report, and list walks the result cursor, turning each value to text and
 * then to a cell. The report and the shared data connection are released at the end of run whether
 * or not the build succeeded.
 */
#include "ctl/reportcommand.h"

#include "app/application.h"
#include "app/dataconnection.h"
#include "app/setup.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/currency.h"
#include "engine/tempcursor.h"
#include "reports/customercard.h"
#include "reports/itemcard.h"
#include "reports/lefts.h"

#include <memory>

namespace {

std::unique_ptr<Report> reportNamed(const QString& name)
{
    // The name is matched without regard to case or outer spaces; null tells run that there is no
    // such report.
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("custcard") || key == QLatin1String("customercard"))
        return std::make_unique<CustomerCard>();
    if (key == QLatin1String("itemcard"))
        return std::make_unique<ItemCard>();
    if (key == QLatin1String("lefts"))
        return std::make_unique<Lefts>();
    return nullptr;
}

// Exact amounts with a point and without the zeros after it; dates ISO.
QString cellText(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Currency: {
        // The zeros are cut first and the point after them: 12.5000 becomes 12.5, and 100.0000
        // becomes 100. and then 100. The point stops the loop, so the zeros of the whole part
        // stay.
        QString text = value.toCurrency().toFixed(Currency::kDecimals, QChar('.'));
        while (text.endsWith(QChar('0')))
            text.chop(1);
        if (text.endsWith(QChar('.')))
            text.chop(1);
        return text;
    }
    case Value::Type::Date: return value.toDate().toString(Qt::ISODate);
    case Value::Type::Integer: return QString::number(value.toInt());
    case Value::Type::Logical: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Type::Null: return QString();
    default: return value.toText().trimmed();
    }
}

QString csvCell(const QString& text)
{
    // Only a cell with a comma, quote or line feed is quoted, with inner quotes doubled: a "b", c
    // becomes "a ""b"", c".
    if (!text.contains(QChar(',')) && !text.contains(QChar('"')) && !text.contains(QChar('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}

QString tabCell(QString text)
{
    // Tab output has no quoting, so a tab or line break inside a value would shift the columns or
    // split the row; each becomes one space.
    text.replace(QChar('\t'), QChar(' '));
    text.replace(QChar('\r'), QChar(' '));
    text.replace(QChar('\n'), QChar(' '));
    return text;
}

}   // namespace

QString ReportCommand::synopsis() const
{
    return QStringLiteral("ПАПКА CustCard|ItemCard|Lefts [--from ДАТА] [--to ДАТА] [--owner КОД] [--customer КОД] "
                          "[--group КОД] [--item КОД] [--csv]");
}

QString ReportCommand::summary() const
{
    return QStringLiteral("строит отчет папки данных и выводит его строки (итог последним)");
}

bool ReportCommand::parse(const QStringList& args, Options* options, QString* error)
{
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--csv")) {
            options->csv = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            positional << arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("после %1 нужно значение").arg(arg);
            return false;
        }
        // The key's value is consumed here whatever it looks like, and the loop's own increment
        // then moves to the next argument. A key is known to be wrong only in the last branch, so
        // an unknown key at the end is reported as lacking a value.
        const QString value = args.at(++i);
        if (arg == QLatin1String("--from") || arg == QLatin1String("--to")) {
            // An impossible date such as 2024-02-30 is invalid too and is refused. A bound that is
            // not given stays a null QDate.
            const QDate date = QDate::fromString(value, Qt::ISODate);
            if (!date.isValid()) {
                *error = QStringLiteral("%1: дата %2 не в виде ГГГГ-ММ-ДД").arg(arg, value);
                return false;
            }
            (arg == QLatin1String("--from") ? options->from : options->to) = date;
        } else if (arg == QLatin1String("--owner")) {
            options->owner = value;
        } else if (arg == QLatin1String("--customer")) {
            options->customer = value;
        } else if (arg == QLatin1String("--group")) {
            options->group = value;
        } else if (arg == QLatin1String("--item")) {
            options->item = value;
        } else {
            *error = QStringLiteral("неизвестный ключ %1").arg(arg);
            return false;
        }
    }
    if (positional.size() != 2) {
        *error = QStringLiteral("нужны папка данных и имя отчета");
        return false;
    }
    options->folder = positional.at(0);
    options->report = positional.at(1);
    return true;
}

int ReportCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Options options;
    QString error;
    if (!parse(args, &options, &error)) {
        err << "ambarctl report: " << error << '\n';
        return kInvalidInput;
    }
    std::unique_ptr<Report> report = reportNamed(options.report);
    if (!report) {
        err << "ambarctl report: нет отчета " << options.report << " (CustCard, ItemCard, Lefts)\n";
        return kInvalidInput;
    }
    Application::set();
    Application::createGlobals();
    // The code is kept instead of returned at once, so that a failed build also goes through the
    // release and the close below.
    const int code = build(*report, options, out, err);
    // The result and the connection go before the process's static objects do.
    report.reset();
    DataConnection::instance().close();
    return code;
}

int ReportCommand::build(Report& report, const Options& options, QTextStream& out, QTextStream& err)
{
    // Both conditions are needed: the database pointer is dereferenced below when the report is
    // run.
    if (!Setup::openDataFolder(options.folder, UserInterface::current()) || !WorkAreas::instance().database()) {
        err << "ambarctl report: данные папки " << options.folder << " не подключены\n";
        return kFailure;
    }
    report.direct = true;
    // The values are passed by position, so their order here must agree with what setParameters
    // takes; filters left out of the command line go as null dates and empty strings.
    report.setParameters({options.from, options.to, options.owner, options.customer, options.group, options.item});
    // A run that succeeds but leaves no result counts as a failure, because list dereferences the
    // result without checking it.
    if (!report.run(*WorkAreas::instance().database()) || !report.result()) {
        err << "ambarctl report: отчет " << report.title << " не построен";
        if (!report.message().isEmpty())
            err << ": " << report.message();
        err << '\n';
        return kFailure;
    }
    list(report, options.csv, out);
    return kSuccess;
}

void ReportCommand::list(const Report& report, bool csv, QTextStream& out)
{
    const QList<ReportColumn> columns = report.columns();
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    QStringList header;
    for (const ReportColumn& column : columns)
        header << column.field;
    out << header.join(separator) << '\n';
    // Reading moves the report's own cursor, even though the report is const here, and leaves it
    // at the end. An empty result prints just the header.
    TempCursor& rows = *report.result();
    rows.goTop();
    for (; !rows.eof(); rows.skip()) {
        QStringList cells;
        for (const ReportColumn& column : columns) {
            const QString text = cellText(rows.field(column.field));
            cells << (csv ? csvCell(text) : tabCell(text));
        }
        out << cells.join(separator) << '\n';
    }
}
