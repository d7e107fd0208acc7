// CommandOptions: reads a command's arguments: each key that takes a value into the text
// it names, and the plain arguments in their order; an unknown key or a missing value is
// refused with the reason.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CommandOptions {
public:
    using Keys = QList<QPair<QString, QString*>>;

    static bool read(const QStringList& args, const Keys& keys, QStringList* positional, QString* error);
};
