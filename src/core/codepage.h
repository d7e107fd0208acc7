// CodePage: the character set of a DBF table's texts, named by the table's language-driver
// byte; decodes and encodes texts (Cyrillic DOS and Windows pages by our own tables).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class CodePage {
public:
    static constexpr int kUtf8 = 65001;

    // Windows-1251 unless told otherwise: the firm's texts are Russian.
    CodePage();
    explicit CodePage(int number);

    // The code page a language-driver byte names; 0 when the byte names none (0x00) or
    // is unknown.
    static int numberOfLanguageDriver(quint8 driver);
    // The byte that marks a table of this code page; 0 when no byte names it (UTF-8).
    static quint8 languageDriverOf(int number);
    // A table whose byte names no code page: UTF-8 when its bytes are valid UTF-8,
    // otherwise whichever of CP866 and Windows-1251 the distribution of bytes suggests
    // (CP850 or Windows-1252 when the bytes sit inside Latin words: accents).
    static int guess(const QByteArray& sample);

    // The Windows-1251 page every Russian text of the old platform was written in: byte
    // strings of the language (CHR, B2C, checksums) and old settings files use it.
    static const CodePage& windows1251();

    int number() const { return m_number; }
    // One byte per character: texts can be cut to a field's width byte by byte.
    bool isSingleByte() const { return m_table != nullptr; }

    QString decode(const char* data, qsizetype size) const;
    QString decode(const QByteArray& bytes) const { return decode(bytes.constData(), bytes.size()); }
    // Characters the code page lacks become "?".
    QByteArray encode(const QString& text) const;
    // Encoded and cut to at most maxBytes without splitting a character.
    QByteArray encode(const QString& text, qsizetype maxBytes) const;

    // Single-byte pages: the character of one byte, and the byte of a character (-1 when
    // the page lacks it).
    QChar toChar(uchar byte) const;
    int toByte(QChar c) const;
    // Every character of the text has a byte in this page.
    bool canEncode(const QString& text) const;

    struct Table;

private:
    int m_number = 1251;
    std::shared_ptr<const Table> m_table;   // null for UTF-8 and multi-byte pages
};
