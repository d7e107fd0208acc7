// Upper and lower case of the language's texts (UPPER, LOWER, PROPER, the "@!" picture)
// kept within the Windows-1251 code page that their tables and forms store.
#pragma once

#include <QString>

// A character of Windows-1251 whose other case the page lacks (the micro sign, whose
// capital is Greek) stays as it is, so that a storable text stays storable. Characters
// outside the page take their Unicode case.
QString upperCase(const QString& text);
QString lowerCase(const QString& text);
QChar upperCase(QChar c);
QChar lowerCase(QChar c);
