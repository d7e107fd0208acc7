// SqliteRussian: gives one SQLite connection the Russian ICU collation "RU" and ICU
// upper()/lower(), since the system's SQLite knows only ASCII case.
#pragma once

struct sqlite3;

namespace SqliteRussian {

// Registers the collation and the two functions; false when ICU or SQLite refused.
bool install(sqlite3* handle);

}   // namespace SqliteRussian
