// Fuzz target for the INI reader and writer: the input is an INI file. Every key of it is
// read; then one value is written and the file saved and read again, which must give that
// value back (as a profile read cuts it) and every other key as it was.
#include "core/inifile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

QHash<QString, QString> contents(const IniFile& ini)
{
    QHash<QString, QString> values;
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            const std::optional<QString> value = ini.value(section, key);
            if (!value)
                abort();
            values.insert(section.toUpper() + QChar('\n') + key.toUpper(), *value);
        }
    }
    return values;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QString file = folder() + QStringLiteral("/FUZZ.INI");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    out.write(reinterpret_cast<const char*>(data), qint64(size));
    out.close();

    IniFile ini(file);
    const QHash<QString, QString> before = contents(ini);
    const QStringList sections = ini.sections();
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    const QStringList keys = ini.keys(section);
    const QString key = keys.isEmpty() ? QStringLiteral("Key") : keys.last();
    // The value written: the input's own text, so that its oddities are written too.
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 64)));
    if (!ini.setValue(section, key, value) || !ini.save())
        return 0;
    const IniFile again(file);
    QHash<QString, QString> after = contents(again);
    const QString written = section.toUpper() + QChar('\n') + key.toUpper();
    if (after.value(written) != IniFile::limitToBuffer(value))
        abort();
    after.remove(written);
    QHash<QString, QString> others = before;
    others.remove(written);
    if (after != others)
        abort();
    return 0;
}
