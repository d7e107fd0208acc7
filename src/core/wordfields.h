// Words and fields of texts: the n-th word or field by delimiter characters, keyed lines
// of memos, command-line switches, short personal names and line breaks in messages.
#pragma once

#include "core/value.h"

#include <QString>

// The number the n-th word begins with (0 when it begins with none); runs of delimiters
// count as one separator. Default delimiters: blank, tab, carriage return, line feed.
Decimal WordVal(const QString& text, int number, const QString& delimiters = QString());

// The n-th field, every delimiter character ending one (a;;b has an empty field 2);
// "" for empty text, field 0 and fields past the last.
QString WordNumEx(const QString& text, int number, const QString& delimiters = QStringLiteral(" "));

// The number of such fields: delimiters plus one; 0 for empty text.
int WordsEx(const QString& text, const QString& delimiters = QStringLiteral(" "));

// The rest of the first line that begins with key and delimiter, letter case ignored;
// "" for an empty key or none found.
QString ReadMemo(const QString& key, const QString& memo, const QString& delimiter = QStringLiteral("="));

// The rest of the first word "-x..." or "/x..." for switch x (either case); words split
// at blanks, commas and semicolons. "" when there is none.
QString ReadKeyParm(const QString& letter, const QString& commandLine);

// "Иванов Иван Иванович" gives "Иванов И.И."; a lone surname keeps the blank after it.
QString ShortName(const QString& fullName);

// The text with every delimiter (default "~") replaced by a line break (CR LF).
QString MyText(const QString& text, const QString& delimiter = QStringLiteral("~"));
