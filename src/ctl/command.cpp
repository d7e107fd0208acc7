/*
 * Supplies the destructor and the common form of warnings for the commands.
 */
#include "ctl/command.h"

Command::~Command() = default;

void Command::warn(QTextStream& err, const QString& warning) { err << "Предупреждение: " << warning << '\n'; }
