// Settings files: typed reads and writes of single keys of the local Config.INI and the
// data folder's BASE.INF, key lists of a section, and the text forms of values.
#pragma once

#include "core/value.h"

#include <QString>
#include <QStringList>

namespace Profiles {

// The null marker: a text beginning with the null character. Written, it removes the
// key; as the default of a read with no key, it returns the raw key list.
QString nullMarker();
bool isNullMarker(const Value& value);

// Value to its text form in a settings file, and back by type letter (D T Y N L, other:
// text). Numbers follow the current decimal point (globals().point).
Value XtoC(const Value& value);   // text, or the value unchanged for null and objects
Value CtoX(const QString& text, QChar type);

// An empty or missing file argument means the local file (globals().localini). A null
// entry is the read with no key. An empty value reads as the default, unchanged; a
// missing key reads as the default passed through its text form and back.
Value Profile(const QString& section, const QString& entry, const Value& defaultValue,
              const QString& iniFile = QString());
// Reads with no key: the raw list of key names joined by null characters.
Value ProfileKeys(const QString& section, const QString& iniFile = QString());
// Writing the null marker removes the key; null and objects have no text form and are
// refused (false), as are names and values that a settings file cannot keep.
bool PutProfile(const QString& section, const QString& entry, const Value& value, const QString& iniFile = QString());
int ProfileSection(QStringList& names, const QString& section, const QString& iniFile = QString());

QString localFile();    // globals().localini
QString globalFile();   // globals().tables + "BASE.INF"

Value GetLocalProfile(const QString& section, const QString& entry, const Value& defaultValue);
bool SetLocalProfile(const QString& section, const QString& entry, const Value& value);
int GetLocalSection(QStringList& names, const QString& section);
Value GetGlobalProfile(const QString& section, const QString& entry, const Value& defaultValue);
bool SetGlobalProfile(const QString& section, const QString& entry, const Value& value);
int GetGlobalSection(QStringList& names, const QString& section);
Value GetBootValue(const QString& section, const QString& entry, const Value& defaultValue);
bool SetBootValue(const QString& section, const QString& entry, const Value& value);
Value GetDefault(const QString& alias, const QString& field, const Value& defaultValue);

}   // namespace Profiles
