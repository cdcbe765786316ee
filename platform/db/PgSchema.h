#pragma once
// PgSchema (internal): a database folder's schema on a PostgreSQL server, made, looked for, renamed
// and dropped over a short connection of its own.
#include "db/ServerFolder.h"

namespace tamdesk::db {

// The tables every database holds from the start: the catalogue and the version of the schema's
// definitions (which each change of a definition counts up, so that connections drop what they
// cached). Private tables get a TEMP catalogue of their own.
std::string pgCatalogueTablesSql(const std::string& schema);

void createSchema(const ServerFolder& folder); // InvalidRequest when it exists
bool schemaExists(const ServerFolder& folder);
void renameSchema(const ServerFolder& from, const ServerFolder& to);
void dropSchema(const ServerFolder& folder);

} // namespace tamdesk::db
