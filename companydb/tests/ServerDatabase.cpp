/*
 * Gives each test a database of its own on the test server, under a random name, made empty or
 * copied from a template, and dropped on destruction unless kept under another name.
 * makeTemplateOnce builds a template only when no database of that name exists, filling a
 * throwaway ServerDatabase and renaming it into place. Every statement runs over the probe's
 * connection to the home server, and the probe's cached connection to the database itself is
 * closed before a rename or a drop.
 */
#include "ServerDatabase.h"

#include "ServerProbe.h"

#include <unistd.h>

#include <cstdio>
#include <random>
#include <regex>
#include <stdexcept>
#include <utility>

namespace tamdesk::companydb::test {

namespace {

// Test databases are named by the tests themselves: letters, digits and underscores.
std::string databaseIdentifier(const std::string& name)
{
    return "\"" + name + "\"";
}

bool exists(const std::string& home, const std::string& database)
{
    // The name goes in as a parameter and is compared as a value, not spliced into the SQL.
    return !serverColumnOn(home, "SELECT 1 FROM pg_database WHERE datname = $1", {database}).empty();
}

// A file copy: the template's pages as they stand, without writing each of them to the log again.
void copyDatabase(const std::string& home, const std::string& from, const std::string& to)
{
    serverColumnOn(home, "CREATE DATABASE " + databaseIdentifier(to) + " TEMPLATE " + databaseIdentifier(from) + " STRATEGY FILE_COPY");
}

void dropDatabase(const std::string& home, const std::string& database)
{
    // IF EXISTS makes a drop of a missing database harmless, and FORCE ends any sessions still on
    // it first.
    serverColumnOn(home, "DROP DATABASE IF EXISTS " + databaseIdentifier(database) + " WITH (FORCE)");
}

std::string ownName(const std::string& prefix)
{
    std::random_device random;
    // The process id keeps parallel test processes apart, and eight random letters keep one
    // process's databases apart, for example tamdesk_test_4121_qwhfkzma.
    std::string name = prefix + std::to_string(::getpid()) + "_";
    for (int i = 0; i < 8; ++i)
        name += char('a' + random() % 26);
    return name;
}

} // namespace

std::string withDatabase(const std::string& server, const std::string& database)
{
    // Matches dbname only at the start or after whitespace, so mydbname=x is left alone; $1 puts
    // back the whitespace the match took.
    static const std::regex named(R"((^|\s)dbname\s*=\s*\S+)");
    const std::string setting = "dbname=" + database;
    if (std::regex_search(server, named))
        return std::regex_replace(server, named, "$1" + setting);
    return server + " " + setting;
}

void makeTemplateOnce(const std::string& home, const std::string& name,
                      const std::function<bool(const std::string& server)>& make)
{
    if (exists(home, name))
        return;
    ServerDatabase own(home);
    own.make();
    // On false, own goes out of scope still made and is dropped.
    if (!make(own.server()))
        return;
    // Another process may have made the same template meanwhile: the first to name one keeps it,
    // and this one is dropped with `own`.
    try {
        own.keepAs(name);
    } catch (const std::exception&) {
        // The error is rethrown only when the name is still missing afterwards.
        if (!exists(home, name))
            throw;
    }
}

ServerDatabase::ServerDatabase(std::string home) : home_(std::move(home)), name_(ownName("tamdesk_test_")) {}

ServerDatabase::~ServerDatabase()
{
    // Nothing was made, or it was kept under another name by keepAs.
    if (!made_)
        return;
    try {
        closeProbeConnection(server());
        dropDatabase(home_, name_);
    } catch (const std::exception& e) {
        // A destructor must not throw, so a failed drop is only reported.
        std::fprintf(stderr, "cannot drop the test database %s: %s\n", name_.c_str(), e.what());
    }
}

void ServerDatabase::make()
{
    serverColumnOn(home_, "CREATE DATABASE " + databaseIdentifier(name_));
    // The flag is set only after the statement succeeds, so a failed make leaves nothing for the
    // destructor to drop.
    made_ = true;
}

void ServerDatabase::makeCopyOf(const std::string& templateName)
{
    copyDatabase(home_, templateName, name_);
    made_ = true;
}

void ServerDatabase::keepAs(const std::string& name)
{
    // The server refuses to rename a database while other sessions are on it, so the probe's own
    // session to it is closed first.
    closeProbeConnection(server());
    serverColumnOn(home_, "ALTER DATABASE " + databaseIdentifier(name_) + " RENAME TO " + databaseIdentifier(name));
    name_ = name;
    // Cleared so that the destructor leaves the renamed database on the server.
    made_ = false;
}

} // namespace tamdesk::companydb::test
