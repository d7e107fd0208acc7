#include "core/profile.h"

#include "core/datetimes.h"
#include "core/globals.h"
#include "core/inifile.h"

#include <QDir>
#include <exception>
#include <limits>

namespace Profiles {

namespace {

QString fileOrLocal(const QString& iniFile) { return iniFile.isEmpty() ? localFile() : iniFile; }

// The language has one number type: a whole-number default converts as a number too.
QChar conversionType(const Value& value)
{
    const QChar letter = value.typeLetter();
    return letter == u'I' ? QChar(u'N') : letter;
}

// The text handed to the read as its default; null, objects and the null marker hand
// over no text, which reads as "".
QString defaultText(const Value& textForm)
{
    if (!textForm.isText() || isNullMarker(textForm))
        return QString();
    return IniFile::limitToBuffer(textForm.toText());
}

// The key names, each followed by a null character, as far as the profile buffer holds
// them (room is kept for the closing double null). A name that does not fit whole is
// left out rather than cut, since a cut name is a key that does not exist.
QString keyListText(const QString& file, const QString& section)
{
    const int room = IniFile::kBufferSize - 2;
    QString list;
    for (const QString& name : IniFile::readKeys(file, section)) {
        if (list.size() + name.size() + 1 > room)
            break;
        list += name + QChar(0);
    }
    return list;
}

// Written in full even past 18 characters: a number cut or starred to fit a fixed width
// would read back as another number.
QString numberText(const Decimal& number)
{
    const QChar point = globals().point;
    if (number.isWhole())
        return number.toFixed(0, point);
    return number.rounded(2).toFixed(2, point);
}

Value numberValue(const QString& text)
{
    static const Decimal kMaxInt = Decimal::fromInt(std::numeric_limits<qint64>::max());
    static const Decimal kMinInt = Decimal::fromInt(std::numeric_limits<qint64>::min());
    // A number too large for the exact type reads as no number rather than throwing
    // out of a settings read.
    try {
        const Decimal number = Decimal::leadingNumber(text, globals().point);
        if (number.isWhole() && number >= kMinInt && number <= kMaxInt)
            return Value(number.toInt64());
        return Value(number);
    } catch (const std::exception&) {
        return Value(0);
    }
}

Value currencyValue(const QString& text)
{
    try {
        return Value(Decimal::leadingNumber(text, globals().point).toCurrency());
    } catch (const std::exception&) {
        return Value(Currency());
    }
}

bool isTrueText(const QString& text)
{
    static const char* const kPrefixes[] = {"YES", "ON", "TRUE", "1", ".T."};
    const QString upper = text.toUpper();
    for (const char* prefix : kPrefixes) {
        if (upper.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

}   // namespace

QString nullMarker() { return QString(QChar(0)); }

bool isNullMarker(const Value& value) { return value.isText() && value.toText().startsWith(QChar(0)); }

Value XtoC(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Date: return Value(DateTimes::formatDate(value.toDate()));
    case Value::Type::DateTime: return Value(DateTimes::formatDateTime(value.toDateTime()));
    case Value::Type::Integer: return Value(QString::number(value.toInt()));
    case Value::Type::Number: return Value(numberText(value.toDecimal()));
    case Value::Type::Currency: return Value(value.toCurrency().toFixed(Currency::kDecimals, globals().point));
    case Value::Type::Logical: return Value(value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
    case Value::Type::Text:
    case Value::Type::Memo:
    case Value::Type::Null:
    case Value::Type::Object: break;
    }
    return value;
}

Value CtoX(const QString& text, QChar type)
{
    switch (type.toUpper().unicode()) {
    case u'D': return Value(DateTimes::parseDate(text));
    case u'T': return Value(DateTimes::parseDateTime(text));
    case u'Y': return currencyValue(text);
    case u'N':
    case u'I': return numberValue(text);
    case u'L': return Value(isTrueText(text));
    default: return Value(text);
    }
}

Value Profile(const QString& section, const QString& entry, const Value& defaultValue, const QString& iniFile)
{
    const QString file = fileOrLocal(iniFile);
    const Value textForm = XtoC(defaultValue);
    // A null entry is the read with no key: the key names of the section.
    const QString buffer = entry.isNull() ? keyListText(file, section)
                                          : IniFile::read(file, section, entry).value_or(defaultText(textForm));
    if (buffer.isEmpty())
        return defaultValue;
    if (isNullMarker(textForm))
        return Value(buffer);
    return CtoX(buffer, conversionType(defaultValue));
}

Value ProfileKeys(const QString& section, const QString& iniFile)
{
    const Value keys = Profile(section, QString(), Value(nullMarker()), iniFile);
    return isNullMarker(keys) ? Value(QString()) : keys;
}

bool PutProfile(const QString& section, const QString& entry, const Value& value, const QString& iniFile)
{
    const QString file = fileOrLocal(iniFile);
    const Value text = XtoC(value);
    if (isNullMarker(text))
        return IniFile::removeKey(file, section, entry);
    // Null and objects have no text form; writing "" for them would lose the setting.
    if (!text.isText())
        return false;
    return IniFile::write(file, section, entry, text.toText());
}

int ProfileSection(QStringList& names, const QString& section, const QString& iniFile)
{
    names = ProfileKeys(section, iniFile).toText().split(QChar(0), Qt::SkipEmptyParts);
    return int(names.size());
}

QString localFile() { return globals().localini; }

QString globalFile()
{
    QString folder = globals().tables;
    if (QDir::separator() == u'/')
        folder.replace(u'\\', u'/');
    // Before the setup object has set it the folder may lack its closing separator.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + QStringLiteral("BASE.INF");
}

Value GetLocalProfile(const QString& section, const QString& entry, const Value& defaultValue)
{
    return Profile(section, entry, defaultValue, localFile());
}

bool SetLocalProfile(const QString& section, const QString& entry, const Value& value)
{
    return PutProfile(section, entry, value, localFile());
}

int GetLocalSection(QStringList& names, const QString& section) { return ProfileSection(names, section, localFile()); }

Value GetGlobalProfile(const QString& section, const QString& entry, const Value& defaultValue)
{
    return Profile(section, entry, defaultValue, globalFile());
}

bool SetGlobalProfile(const QString& section, const QString& entry, const Value& value)
{
    return PutProfile(section, entry, value, globalFile());
}

int GetGlobalSection(QStringList& names, const QString& section)
{
    return ProfileSection(names, section, globalFile());
}

Value GetBootValue(const QString& section, const QString& entry, const Value& defaultValue)
{
    return GetGlobalProfile(section, entry, defaultValue);
}

bool SetBootValue(const QString& section, const QString& entry, const Value& value)
{
    return SetGlobalProfile(section, entry, value);
}

Value GetDefault(const QString& alias, const QString& field, const Value& defaultValue)
{
    return GetGlobalProfile(QStringLiteral("Default"), alias.trimmed() + u'.' + field.trimmed(), defaultValue);
}

}   // namespace Profiles
