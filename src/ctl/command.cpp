#include "ctl/command.h"

Command::~Command() = default;
