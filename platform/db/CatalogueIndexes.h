#pragma once
// The indexes that the installation's catalogue names for each shared table. A program that knows
// the catalogue hands it to the engine once; from then on, the first opening of each database
// folder in the process gives the folder's tables those indexes: the missing ones are built, the
// changed ones rebuilt and those the catalogue no longer names dropped, and each AutoInc field no
// index leads with gets its numbering index (Catalogue::giveNumberingIndexes). Rows are never touched.
// Tables the catalogue does not know, and private work tables, keep their indexes.
#include "db/TableDef.h"

#include <functional>
#include <string_view>

namespace tamdesk::db {

class Database;

// The catalogue's definition of a table by name, or null when it does not know the table.
using IndexCatalogue = std::function<const TableDef*(std::string_view table)>;

// Set once by the program (an empty one switches the synchronisation off).
void setIndexCatalogue(IndexCatalogue catalogue);

// Gives the open database's tables the catalogue's indexes, once per folder and process; done by
// Database::open, outside any transaction of the connection.
void giveCatalogueIndexes(Database& db);

} // namespace tamdesk::db
