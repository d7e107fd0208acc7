/*
 * Checks the arguments, opens the table and prints either its structure or its rows. Bad arguments
 * end the run with kInvalidInput before any file is touched; a table that does not open ends it
 * with kFailure. Row printing turns each value into text through DbfValueText and carries on past
 * unreadable values, so the exit code tells whether the output is complete.
 */
#include "ctl/dbfcommand.h"

#include "core/dbftable.h"
#include "ctl/dbfvaluetext.h"

#include <QFileInfo>

namespace {

// For display only: a letter outside the list gets a text of its own, so the structure of an
// unusual table still prints to the end.
QString typeName(char type)
{
    switch (type) {
    case 'C': return QStringLiteral("символьное");
    case 'V': return QStringLiteral("символьное переменной длины");
    case 'N': return QStringLiteral("числовое");
    case 'F': return QStringLiteral("с плавающей точкой");
    case 'B': return QStringLiteral("двойной точности");
    case 'I': return QStringLiteral("целое");
    case 'Y': return QStringLiteral("денежное");
    case 'D': return QStringLiteral("дата");
    case 'T': return QStringLiteral("дата и время");
    case 'L': return QStringLiteral("логическое");
    case 'M': return QStringLiteral("мемо");
    case 'G': return QStringLiteral("общее (OLE)");
    case 'P': return QStringLiteral("рисунок");
    case 'W': return QStringLiteral("двоичное мемо");
    case 'Q': return QStringLiteral("двоичное переменной длины");
    default: return QStringLiteral("неизвестный тип");
    }
}

}   // namespace

QString DbfCommand::summary() const
{
    return QStringLiteral("печатает таблицу DBF старой папки данных (структуру или строки)");
}

int DbfCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString file;
    bool structure = false;
    bool csv = false;
    // Options and the file name may come in any order. The first plain argument is the file and a
    // second one is refused, as is an unknown option.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--structure")) {
            structure = true;
        } else if (arg == QLatin1String("--csv")) {
            csv = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            err << "ambarctl dbf: неизвестный параметр " << arg << '\n';
            return kInvalidInput;
        } else if (file.isEmpty()) {
            file = arg;
        } else {
            err << "ambarctl dbf: лишний аргумент " << arg << '\n';
            return kInvalidInput;
        }
    }
    // An empty argument counts as no file, since file is then still empty.
    if (file.isEmpty()) {
        err << "ambarctl dbf: укажите файл таблицы\n";
        return kInvalidInput;
    }
    if (structure && csv) {
        err << "ambarctl dbf: --structure и --csv вместе не имеют смысла\n";
        return kInvalidInput;
    }
    DbfTable table;
    if (!table.open(file)) {
        err << "ambarctl dbf: " << table.errorString() << '\n';
        return kFailure;
    }
    // A warning does not stop the run: it goes through warn and the table is printed all the same.
    if (!table.warning().isEmpty())
        warn(err, table.warning());
    if (structure) {
        printStructure(table, out);
        return kSuccess;
    }
    return printRows(table, csv, out, err) ? kSuccess : kFailure;
}

void DbfCommand::printStructure(const DbfTable& table, QTextStream& out)
{
    out << "Таблица: " << QFileInfo(table.path()).fileName() << '\n';
    // The version byte is shown as two hexadecimal digits, so 3 prints as 0x03.
    out << "Тип: 0x" << QString::number(table.version(), 16).rightJustified(2, QChar('0')) << '\n';
    out << "Кодовая страница: " << table.codePage() << '\n';
    out << "Изменена: " << table.lastUpdate().toString(Qt::ISODate) << '\n';
    out << "Записей: " << table.recordCount() << '\n';
    // The memo line appears only for tables with memo fields; "нет" then means that the table has
    // no memo file open.
    if (table.hasMemoFields())
        out << "Файл мемо: " << (table.memo() ? QFileInfo(table.memoPath()).fileName() : QStringLiteral("нет")) << '\n';
    out << "Полей: " << table.fieldCount() << '\n';
    for (const DbfField& field : table.fields()) {
        // Padding lines the columns up but cuts nothing: a name longer than 12 characters is
        // printed whole.
        out << "  " << field.name.leftJustified(12) << ' ' << field.type << ' '
            << QString::number(field.length).rightJustified(4) << ' '
            << QString::number(field.decimals).rightJustified(2) << "  " << typeName(field.type);
        if (field.isNullable())
            out << ", может быть пустым (NULL)";
        out << '\n';
    }
}

bool DbfCommand::printRows(const DbfTable& table, bool csv, QTextStream& out, QTextStream& err)
{
    QStringList header;
    for (const DbfField& field : table.fields())
        header << (csv ? DbfValueText::csvCell(field.name) : field.name);
    // The mark of deletion takes the first column, so the header must begin with its name to stay
    // in step with the cells below.
    header.prepend(csv ? QStringLiteral("_deleted") : QStringLiteral("*"));
    out << header.join(csv ? QStringLiteral(",") : QStringLiteral("\t")) << '\n';
    bool ok = true;
    for (qint64 record = 0; record < table.recordCount(); ++record) {
        QStringList cells;
        // Deleted records are printed too, marked T in CSV and with an asterisk in columns.
        const bool deleted = table.isDeleted(record);
        cells << (csv ? (deleted ? QStringLiteral("T") : QStringLiteral("F"))
                      : (deleted ? QStringLiteral("*") : QString()));
        for (int i = 0; i < table.fieldCount(); ++i) {
            QString error;
            const Value value = table.value(record, i, &error);
            if (!error.isEmpty()) {
                // Records are counted from 0 in the table but named from 1 in the message. The
                // loop goes on, and the false result only makes run return kFailure at the end.
                err << "ambarctl dbf: запись " << record + 1 << ", поле " << table.fields().at(i).name << ": " << error
                    << '\n';
                ok = false;
            }
            // The pair \r\n is replaced before the single \n, so one line break gives one mark.
            // CSV keeps its breaks, which csvCell puts inside quotes.
            QString text = DbfValueText::text(value, table.fields().at(i));
            // A column view keeps one record per line.
            if (!csv)
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QChar('\n'), QStringLiteral("\\n"));
            cells << (csv ? DbfValueText::csvCell(text) : text);
        }
        out << cells.join(csv ? QStringLiteral(",") : QStringLiteral("\t")) << '\n';
    }
    return ok;
}
