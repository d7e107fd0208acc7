/*
 * Reads the command line as pairs of name and value after the program name, starting from the
 * struct's defaults. The first pair that is unknown or out of range ends the parse with a message
 * and no options, so a caller gets complete settings or none.
 */
#include "benchoptions.h"

namespace {

constexpr qint64 kMinimumRows = 100;

// Writes count only on success; trailing letters or an overflowing number fail the conversion.
bool readCount(const QString& text, qint64 minimum, qint64* count)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < minimum)
        return false;
    *count = value;
    return true;
}

}   // namespace

QString BenchOptions::usage(const QString& program)
{
    return QStringLiteral("usage: %1 [--rows N] [--backend sqlite|postgres|both] [--repeat N]").arg(program);
}

std::optional<BenchOptions> BenchOptions::parse(const QStringList& arguments, QString* error)
{
    BenchOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments.at(i);
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        const QString value = arguments.at(++i);
        qint64 count = 0;
        if (name == QLatin1String("--rows") && readCount(value, kMinimumRows, &count)) {
            options.rows = count;
        } else if (name == QLatin1String("--repeat") && readCount(value, 1, &count) && count <= 1000) {
            // The cast loses nothing, as the condition has capped count at 1000.
            options.repeat = int(count);
        } else if (name == QLatin1String("--backend")
                   && (value == QLatin1String("sqlite") || value == QLatin1String("postgres")
                       || value == QLatin1String("both"))) {
            // Each name switches off the other side, and "both" switches off neither. A repeated
            // --backend replaces the earlier one.
            options.sqlite = value != QLatin1String("postgres");
            options.postgres = value != QLatin1String("sqlite");
        } else {
            *error = QStringLiteral("bad option: %1 %2").arg(name, value);
            return std::nullopt;
        }
    }
    return options;
}
