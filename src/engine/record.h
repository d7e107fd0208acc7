// Record: the fields of one row copied out of a table (and written back), keyed by the
// field names of the catalogue.
#pragma once

#include "core/value.h"

#include <QHash>
#include <QString>

using Record = QHash<QString, Value>;
