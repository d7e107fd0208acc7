/*
 * Walks the arguments once, left to right, writing through each key's pointer as it goes, so on a
 * refusal the values already read stay written.
 */
#include "ctl/commandoptions.h"

bool CommandOptions::read(const QStringList& args, const Keys& keys, QStringList* positional, QString* error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString* target = nullptr;
        for (const auto& [key, value] : keys)
            if (arg == key)
                target = value;
        if (!target) {
            if (arg.startsWith(QLatin1String("--"))) {
                *error = QStringLiteral("неизвестный ключ %1").arg(arg);
                return false;
            }
            positional->append(arg);
            continue;
        }
        // The next argument is taken as it stands, even when it begins with "--".
        if (++i >= args.size()) {
            *error = QStringLiteral("после %1 нет значения").arg(arg);
            return false;
        }
        *target = args[i];
    }
    return true;
}
