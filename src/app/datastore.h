// DataStore: connecting the data folder `_tables` (the database and every table under its
// own name) and the rebuild of every table's indexes from TAGS.INF.
#pragma once

class UserInterface;

namespace DataStore {

// uses: false when the folder, the database or a table cannot be had; then no table
// stays open. The reasons have been shown.
bool uses(UserInterface* ui);
// Reindex: false when a table cannot be had or TAGS.INF is missing; the tables open
// before are open again afterwards, under their aliases.
bool Reindex(UserInterface* ui);

} // namespace DataStore
