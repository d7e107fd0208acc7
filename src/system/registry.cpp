/*
 * Turns one textual path and the program's own values into operations on a RegistryStore, and
 * stored bytes back into values. regread, regwrite and regenum pass their path through locate,
 * which settles whether its last segment is a key or a value name; regdel splits the path itself
 * because it has to try both. encode and decode hold the byte formats and must change together, or
 * what regwrite stores will no longer read back. No state is kept here: each call works on the
 * store it is handed, or on the process's store.
 */
#include "system/registry.h"

#include "core/datetimes.h"
#include "core/functionlibrary.h"
#include "core/globals.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {

// Whole numbers from -2147483647 to 4294967295 go into a DWord, signed and unsigned 32-bit values
// alike; encode turns anything outside into text.
constexpr qint64 kLowestDWord = -2147483647LL;
constexpr qint64 kHighestDWord = 4294967295LL;
constexpr int kValueNameRoom = 256;
constexpr int kValueDataRoom = 256;
constexpr int kKeyNameRoom = 100;

RegistryStore& storeOf(RegistryStore* store) { return store ? *store : RegistryStore::instance(); }

// Binary data and texts stored by other programs need not be UTF-8: such bytes are kept
// one to one rather than replaced.
QString bytesToText(const QByteArray& bytes)
{
    // One invalid byte switches the whole text to Latin-1, where each byte becomes one character:
    // the bytes 41 FF come out as "A" followed by the character 255. The error state is only
    // meaningful after decode has run.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

QString textUpToZero(const QByteArray& data)
{
    // Bytes after the first zero are ignored, so "abc", zero, "xyz" reads as "abc". Data with no
    // zero at all is taken whole.
    const int zero = data.indexOf('\0');
    return bytesToText(zero < 0 ? data : data.left(zero));
}

QByteArray dword(quint32 number)
{
    // The byte order is fixed as little-endian whatever the processor, to match the DWord branch
    // of decode.
    QByteArray data(4, '\0');
    qToLittleEndian(number, data.data());
    return data;
}

QByteArray zeroTerminated(const QString& text)
{
    QByteArray data = text.toUtf8();
    data.append('\0');
    return data;
}

QString numberText(const Decimal& number) { return number.toShortest(globals().point); }

}   // namespace

QString Registry::unreadableMarker() { return QString(QChar(0)) + QStringLiteral("unreadable type"); }

std::optional<Registry::Location> Registry::locate(const QString& path, const RegistryStore& store)
{
    // A backslash is required even to name a root: "HKCU\" is accepted, "HKCU" alone is not.
    const int slash = path.indexOf(QLatin1Char('\\'));
    if (slash < 0)
        return std::nullopt;
    const std::optional<RegistryStore::Root> root = RegistryStore::rootFromName(path.left(slash));
    if (!root)
        return std::nullopt;
    Location location {*root, path.mid(slash + 1), QString(), false};
    // An existing key wins over a value of the same name. For "HKCU\A\B", if the key A\B exists,
    // valueName stays empty and the path means that key's default value; otherwise it means the
    // value B of the key A.
    if (store.keyExists(location.root, location.keyPath)) {
        location.keyFound = true;
        return location;
    }
    const int last = location.keyPath.lastIndexOf(QLatin1Char('\\'));
    location.valueName = location.keyPath.mid(last + 1);
    // With one segment left, as in "HKCU\Size", lastIndexOf gives -1: mid(0) takes the whole text
    // as the value name and the key is the root. keyFound may still be false here, which regwrite
    // accepts because it creates the key.
    location.keyPath = last < 0 ? QString() : location.keyPath.left(last);
    location.keyFound = store.keyExists(location.root, location.keyPath);
    return location;
}

Value Registry::decode(const RegistryValue& value, const Value& fallback)
{
    switch (value.type) {
    case RegistryValue::String:
    case RegistryValue::ExpandString: return textUpToZero(value.data);
    case RegistryValue::Binary: return bytesToText(value.data);
    case RegistryValue::DWord:
    case RegistryValue::DWordBigEndian: {
        // Shorter data would make the endian readers run past the end of the array, so it counts
        // as undecodable.
        if (value.data.size() < 4)
            return fallback;
        const quint32 number = value.type == RegistryValue::DWord ? qFromLittleEndian<quint32>(value.data.constData())
                                                                  : qFromBigEndian<quint32>(value.data.constData());
        // The number is read as unsigned and widened to 64 bits, so FF FF FF FF gives 4294967295.
        return Value(qint64(number));
    }
    // Just one closing zero is dropped and the separators stay in the text: "a", zero, "b", zero,
    // zero becomes "a", zero, "b", zero.
    case RegistryValue::MultiString: return bytesToText(value.data.endsWith('\0') ? value.data.chopped(1) : value.data);
    default: return fallback;
    }
}

Value Registry::convertText(const QString& text, const Value& desired)
{
    switch (desired.type()) {
    case Value::Type::Integer: return Value(Decimal::leadingNumber(text, globals().point).toInt64());
    case Value::Type::Number: return Value(Decimal::leadingNumber(text, globals().point));
    case Value::Type::Currency: return Value(Decimal::leadingNumber(text, globals().point).toCurrency());
    case Value::Type::Date: return Value(DateTimes::parseDate(text));
    case Value::Type::DateTime: return Value(DateTimes::parseDateTime(text));
    // Any text that is not blank counts as true, "0" included.
    case Value::Type::Logical: return Value(!text.trimmed().isEmpty());
    default: return Value(text);
    }
}

Value Registry::regread(const QString& path, const Value& desired, RegistryStore* store)
{
    RegistryStore& registry = storeOf(store);
    const std::optional<Location> location = locate(path, registry);
    // A bad path, a missing key, a missing value and undecodable data all give the caller's
    // desired value, so a caller cannot tell them apart from the result.
    if (!location || !location->keyFound)
        return desired;
    const std::optional<RegistryValue> stored = registry.value(location->root, location->keyPath, location->valueName);
    if (!stored)
        return desired;
    Value result = decode(*stored, desired);
    // Text is converted to the type of desired only when desired is not empty; with an empty one
    // the stored text is returned as it is.
    if (result.isText() && !desired.isEmpty())
        result = convertText(result.toText(), desired);
    // Logical values are stored as DWord 1 or 0, so this step turns them back into logical ones
    // for a caller who asked for that type.
    if (desired.isLogical() && result.isNumeric())
        result = Value(result.toBool());
    return result;
}

std::optional<RegistryValue> Registry::encode(const Value& value, bool binary)
{
    switch (value.type()) {
    case Value::Type::Integer:
    case Value::Type::Number: {
        const Decimal number = value.toDecimal();
        // A number the 32-bit form cannot hold keeps all its digits as text.
        const bool fits =
            number.isWhole() && number >= Decimal::fromInt(kLowestDWord) && number <= Decimal::fromInt(kHighestDWord);
        // The cast wraps modulo 2^32, so -1 is stored as 4294967295. 1.5 fails isWhole and
        // 5000000000 exceeds the upper bound, and both are written as text.
        if (fits)
            return RegistryValue {RegistryValue::DWord, dword(quint32(number.toInt64()))};
        return RegistryValue {RegistryValue::String, zeroTerminated(numberText(number))};
    }
    case Value::Type::Currency:
        // Four decimals are written with the current decimal point, the same setting convertText
        // uses when it parses the text back.
        return RegistryValue {RegistryValue::String, zeroTerminated(value.toCurrency().toFixed(4, globals().point))};
    case Value::Type::Date:
        return RegistryValue {RegistryValue::String, zeroTerminated(DateTimes::formatDate(value.toDate()))};
    case Value::Type::DateTime:
        return RegistryValue {RegistryValue::String, zeroTerminated(DateTimes::formatDateTime(value.toDateTime()))};
    case Value::Type::Logical: return RegistryValue {RegistryValue::DWord, dword(value.toBool() ? 1 : 0)};
    case Value::Type::Object: return std::nullopt;
    default:
        // Binary text is stored without a closing zero, and decode returns it without cutting at
        // zeros, so embedded ones survive. The flag has no effect on the other types.
        if (binary)
            return RegistryValue {RegistryValue::Binary, value.toText().toUtf8()};
        return RegistryValue {RegistryValue::String, zeroTerminated(value.toText())};
    }
}

bool Registry::regwrite(const QString& path, const Value& value, bool binary, RegistryStore* store)
{
    RegistryStore& registry = storeOf(store);
    const std::optional<Location> location = locate(path, registry);
    const std::optional<RegistryValue> encoded = encode(value, binary);
    // An unknown root or an object value is refused before the store is touched. The final true
    // creates missing keys along the path.
    if (!location || !encoded)
        return false;
    return registry.setValue(location->root, location->keyPath, location->valueName, *encoded, true);
}

bool Registry::regdel(const QString& path, RegistryStore* store)
{
    RegistryStore& registry = storeOf(store);
    const int slash = path.indexOf(QLatin1Char('\\'));
    if (slash < 0)
        return false;
    const std::optional<RegistryStore::Root> root = RegistryStore::rootFromName(path.left(slash));
    if (!root)
        return false;
    const QString rest = path.mid(slash + 1);
    // deleteKey fails for a missing key, for the root and for a key that has subkeys; in each case
    // the last segment is then tried as a value name in the key above. For "HKCU\A\B" that means
    // first the key A\B, then the value B of A.
    if (registry.deleteKey(*root, rest))
        return true;
    const int last = rest.lastIndexOf(QLatin1Char('\\'));
    const QString keyPath = last < 0 ? QString() : rest.left(last);
    return registry.deleteValue(*root, keyPath, rest.mid(last + 1));
}

int Registry::regenum(QList<ValueList>& adim, const QString& path, bool values, RegistryStore* store)
{
    RegistryStore& registry = storeOf(store);
    const std::optional<Location> location = locate(path, registry);
    if (!location || !location->keyFound)
        return 0;
    QList<ValueList> rows;
    if (values) {
        const auto entries =
            registry.values(location->root, location->keyPath).value_or(QList<QPair<QString, RegistryValue>>());
        for (const auto& [name, value] : entries) {
            // The listing stops, as the registry's does, at the first value that does
            // not fit the name or data buffer.
            if (name.size() >= kValueNameRoom || value.data.size() > kValueDataRoom)
                break;
            Value data;
            switch (value.type) {
            case RegistryValue::String: data = textUpToZero(value.data); break;
            case RegistryValue::Binary: data = bytesToText(value.data); break;
            case RegistryValue::DWord: data = decode(value, Value()); break;
            // This list is narrower than decode: types such as ExpandString, which regread can
            // return, are shown here by the marker.
            default: data = unreadableMarker(); break;
            }
            rows.append(ValueList {name, data, Value(qint64(value.type))});
        }
    } else {
        for (const QString& name : registry.subkeys(location->root, location->keyPath).value_or(QStringList())) {
            // Subkey names up to 99 characters are listed; a longer one ends the listing, hiding
            // the names sorted after it.
            if (name.size() >= kKeyNameRoom)
                break;
            rows.append(ValueList {name.trimmed()});
        }
    }
    if (!rows.isEmpty())
        adim = rows;
    return int(rows.size());
}

void Registry::registerFunctions(FunctionLibrary& library)
{
    // Optional arguments are tested by size before they are read. No store is passed, so these
    // functions work on the process's store.
    library.add(QStringLiteral("REGREAD"), 1, 2, [](const ValueList& args, ExpressionContext*) {
        return regread(args.at(0).toText(), args.size() > 1 ? args.at(1) : Value(false));
    });
    library.add(QStringLiteral("REGWRITE"), 2, 3, [](const ValueList& args, ExpressionContext*) {
        return Value(regwrite(args.at(0).toText(), args.at(1), args.size() > 2 && args.at(2).toBool()));
    });
    library.add(QStringLiteral("REGDEL"), 1, 1,
                [](const ValueList& args, ExpressionContext*) { return Value(regdel(args.at(0).toText())); });
}
