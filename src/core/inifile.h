// IniFile: reader and writer of Windows-style INI files under the Windows profile rules,
// keeping comments, order, letter case, encoding and line ends of the file it changes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class IniFile {
public:
    enum class Encoding { Utf8, Windows1251, Utf16LE, Utf16BE };

    // Windows hands a profile value over in a buffer of 4096 characters, the last one
    // the terminating null, and files written for that rule rely on it: a longer value
    // reads as its first 4095 characters (never splitting a surrogate pair).
    static constexpr int kBufferSize = 4096;
    static constexpr int kValueLimit = kBufferSize - 1;

    // Reads the file now. A relative name is taken from the current folder; on systems
    // whose separator is "/" a "\" in the name is read as "/" too, since data folders
    // are written in settings with either. A missing or unreadable file reads as empty.
    explicit IniFile(const QString& fileName);

    // One-call forms. Each reads the file afresh, so a value written by another process
    // a moment ago is seen. Writes hold a lock file beside the file across read, change
    // and save, so two processes adding different keys at once both keep their key.
    static std::optional<QString> read(const QString& fileName, const QString& section, const QString& key);
    static QStringList readKeys(const QString& fileName, const QString& section);
    static bool write(const QString& fileName, const QString& section, const QString& key, const QString& value);
    static bool removeKey(const QString& fileName, const QString& section, const QString& key);

    const QString& fileName() const { return m_fileName; }
    bool exists() const { return m_exists; }
    // False for a file that is there but could not be read (it then reads as empty).
    bool isReadable() const { return !m_exists || m_readable; }
    Encoding encoding() const { return m_encoding; }
    bool hasBom() const { return m_bom; }
    const QString& lineEnd() const { return m_lineEnd; }
    bool isModified() const { return m_modified; }

    QStringList sections() const;
    bool hasSection(const QString& section) const;
    // Key names in file order; a name met twice is listed once (reads see the first).
    QStringList keys(const QString& section) const;
    // Nothing when the section or the key is missing; "" for a key with an empty value.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Changes in memory; save() writes. False when the name or value cannot be kept in
    // the file as it is (a line break, "=" in a key, a character the file's encoding
    // lacks): such a write would break the file or read back as something else.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Removes every line of the key in the section; true when there was one.
    bool remove(const QString& section, const QString& key);
    // Atomic: a crash leaves either the old file or the new one. Refuses to replace an
    // existing file that could not be read, which would lose all its other settings.
    bool save();

    // A value as it reads back: cut to the profile buffer.
    static QString limitToBuffer(const QString& text, int limit = kValueLimit);

private:
    struct Line {
        QString text;
        QString end;   // the line's own line end; "" for a last line without one
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name;
        int valueStart = -1;   // Key: where the value begins; -1 when the line has no "="
    };

    static Parsed parse(const QString& text);
    static QString valueOf(const QString& text, int valueStart);
    static QString storedForm(const QString& value);
    static bool isStorableSection(const QString& name);
    static bool isStorableKey(const QString& name);
    static bool isStorableValue(const QString& value);
    static bool update(const QString& fileName, const std::function<bool(IniFile&)>& change);

    void load();
    void splitLines(const QString& text);
    QList<int> headersOf(const QString& section) const;
    int sectionEnd(int header) const;
    int findKey(const QString& section, const QString& key) const;
    bool isEncodable(const QString& text) const;
    QByteArray encoded() const;
    void insertLine(int index, const QString& text);
    void appendSection(const QString& section, const QString& keyLine);

    QString m_fileName;
    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    bool m_bom = false;
    QString m_lineEnd = QStringLiteral("\r\n");
    bool m_exists = false;
    bool m_readable = true;
    bool m_modified = false;
};
