#pragma once
// PgWorkSchema (internal): where the private tables of one owner's connection to a server live. Not
// the session's TEMP schema, which goes with the session: a schema of their own, named at random
// (`__work_` and 16 hex digits) and kept by the connection across the sessions it is made again on,
// so that the lines a user typed into a work table outlive a session the server ended or a restart.
//
// The session holds the schema by a session-level advisory lock (single-number key space, keyed by
// the server's hash of the name). A connection that goes away drops its schema. A schema whose
// holder died is an orphan: each connection that makes a work schema looks at the others, marks one
// whose lock is free with the server's time in its comment, and drops one found free again more
// than OrphanAfterSeconds after it was marked. A connection made again takes its lock back and
// clears the mark, so only a schema nobody took back for that long goes. Whoever marks, drops or
// takes one back holds its lock meanwhile, so these never cross.
#include <libpq-fe.h>

#include <string>

namespace tamdesk::db {

inline constexpr int OrphanAfterSeconds = 24 * 60 * 60;

// A fresh name for a connection's work schema.
std::string newWorkSchemaName();

// The statements that make the work schema `name` with its catalogue (of the columns
// `catalogueColumns`) and hold it on the session, then mark or drop the orphans of others; they
// run inside the caller's transaction, so that rolling it back undoes the schema.
std::string makeWorkSchemaSql(const std::string& name, const std::string& catalogueColumns);

// Holds the work schema `name` on a new session of its connection and clears an orphan's mark;
// false while another session holds it (the old one not yet ended, or another's look at orphans).
bool holdWorkSchema(PGconn* conn, const std::string& name);

// Drops the work schema `name` and everything in it; failures are left to the orphans' sweep.
void dropWorkSchema(PGconn* conn, const std::string& name) noexcept;

} // namespace tamdesk::db
