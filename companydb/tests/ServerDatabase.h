#pragma once
// A database of the test server for one test alone. Making a data root's tables on the server takes
// the installer tool about a second; copying a database that already holds them (CREATE DATABASE
// ... TEMPLATE, a copy of its files) takes a tenth of that. So the tool runs once per set of
// arguments into a template database, and each test gets a copy of its own, dropped at its end.
#include <functional>
#include <string>

namespace tamdesk::companydb::test {

// The connection string `server` with its database replaced by `database`.
std::string withDatabase(const std::string& server, const std::string& database);

// The database `name` on the server `home` names, made once: when absent, `make` is called with the
// connection string of an empty database of its own, which then takes the name (or is dropped when
// another process named one first, or when `make` returns false).
void makeTemplateOnce(const std::string& home, const std::string& name,
                      const std::function<bool(const std::string& server)>& make);

class ServerDatabase {
public:
    // A database with a name no other test uses, on the server `home` names; not made yet.
    explicit ServerDatabase(std::string home);
    // Drops the database with every session still on it.
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const std::string& name() const { return name_; }
    // The server string it was made on, and its own.
    const std::string& home() const { return home_; }
    std::string server() const { return withDatabase(home_, name_); }
    bool made() const { return made_; }
    // Makes it empty, or as a copy of the database `templateName`.
    void make();
    void makeCopyOf(const std::string& templateName);
    // Gives it the name `name` and leaves it on the server when this goes out of scope.
    void keepAs(const std::string& name);

private:
    std::string home_;
    std::string name_;
    bool made_ = false;
};

} // namespace tamdesk::companydb::test
