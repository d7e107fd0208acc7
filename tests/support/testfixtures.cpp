/*
 * Locates the sample folder and tells whether tests that need it can run, must skip or must fail.
 */
#include "support/testfixtures.h"

#include <QDir>
#include <QFileInfo>

QString TestFixtures::folder() { return qEnvironmentVariable("AMBAR_FIXTURES", QStringLiteral(AMBAR_FIXTURES)); }

QString TestFixtures::path(const QString& relative) { return QDir(folder()).filePath(relative); }

QString TestFixtures::missing()
{
    if (QFileInfo(folder()).isDir())
        return QString();
    return QStringLiteral("no sample files: the folder %1 is not there (AMBAR_FIXTURES names another)")
        .arg(QDir::cleanPath(folder()));
}

// The value is read as a number, so "1" requires the folder while "0" or "yes" does not.
bool TestFixtures::required() { return qEnvironmentVariableIntValue("AMBAR_REQUIRE_FIXTURES") != 0; }
