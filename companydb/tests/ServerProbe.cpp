#include "ServerProbe.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>

namespace tamdesk::companydb::test {

namespace {

struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
};

// The probe's own connections, one per server string for the whole test process: a test reads
// many times, and every new connection costs the server a session and an authentication. They stay
// in autocommit, so each read sees what the engine has committed. A connection that went bad is made
// anew, and so is one inherited by a forked child, which must neither speak nor say goodbye on its
// parent's socket.
class ProbeConnection {
public:
    explicit ProbeConnection(std::string server) : server_(std::move(server)) {}
    ~ProbeConnection()
    {
        if (conn_ && owner_ == ::getpid())
            PQfinish(conn_);
    }
    ProbeConnection(const ProbeConnection&) = delete;
    ProbeConnection& operator=(const ProbeConnection&) = delete;

    PGconn* get()
    {
        if (conn_ && (owner_ != ::getpid() || PQstatus(conn_) != CONNECTION_OK))
            forget();
        if (!conn_) {
            PGconn* made = PQconnectdb(server_.c_str());
            if (PQstatus(made) != CONNECTION_OK) {
                const std::string message = PQerrorMessage(made);
                PQfinish(made);
                throw std::runtime_error("cannot reach the test server: " + message);
            }
            PQsetNoticeProcessor(made, [](void*, const char*) {}, nullptr); // "drop cascades to ..."
            conn_ = made;
            owner_ = ::getpid();
        }
        return conn_;
    }

    // Lets go of the connection: closed when it is this process's own, left to the parent when not.
    void forget()
    {
        if (conn_ && owner_ == ::getpid())
            PQfinish(conn_);
        conn_ = nullptr;
    }

private:
    std::string server_;
    PGconn* conn_ = nullptr;
    pid_t owner_ = 0;
};

ProbeConnection& probe(const std::string& server)
{
    static std::map<std::string, std::unique_ptr<ProbeConnection>> connections;
    auto& connection = connections[server];
    if (!connection)
        connection = std::make_unique<ProbeConnection>(server);
    return *connection;
}

std::unique_ptr<PGresult, Clear> execute(const std::string& server, const std::string& sql,
                                         const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const auto& param : params)
        values.push_back(param.c_str());
    for (int attempt = 0;; ++attempt) {
        PGconn* conn = probe(server).get();
        std::unique_ptr<PGresult, Clear> result(
            PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        const auto status = PQresultStatus(result.get());
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            return result;
        // A connection the server ended since the last read (a test that ends sessions) is made
        // anew once; a statement that failed on a good connection is the test's error.
        if (PQstatus(conn) != CONNECTION_OK && attempt == 0) {
            probe(server).forget();
            continue;
        }
        throw std::runtime_error(sql + ": " + PQerrorMessage(conn));
    }
}

std::unique_ptr<PGresult, Clear> execute(const std::string& sql, const std::vector<std::string>& params)
{
    return execute(testServer(), sql, params);
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

// The server's own name of a field's column, quoted.
std::string column(const std::string& schema, const std::string& table, const std::string& field)
{
    for (const auto& name : serverColumns(schema, table))
        if (lowerCase(name) == lowerCase(field))
            return quoted(name);
    throw std::runtime_error(schema + "." + table + " has no column " + field);
}

} // namespace

std::string testServer()
{
    const char* server = std::getenv("TAMDESK_TEST_PG");
    return server ? server : "";
}

std::vector<std::string> serverColumn(const std::string& sql, const std::vector<std::string>& params)
{
    return serverColumnOn(testServer(), sql, params);
}

std::vector<std::string> serverColumnOn(const std::string& server, const std::string& sql,
                                        const std::vector<std::string>& params)
{
    const auto result = execute(server, sql, params);
    std::vector<std::string> column;
    for (int row = 0; row < PQntuples(result.get()); ++row)
        column.emplace_back(PQgetvalue(result.get(), row, 0));
    return column;
}

void closeProbeConnection(const std::string& server)
{
    probe(server).forget();
}

std::vector<std::string> serverColumns(const std::string& schema, const std::string& table)
{
    return serverColumn("SELECT column_name FROM information_schema.columns WHERE table_schema = $1 AND "
                        "lower(table_name) = lower($2) ORDER BY ordinal_position",
                        {schema, table});
}

std::vector<std::string> serverValues(const std::string& schema, const std::string& table, const std::string& field,
                                      const std::string& keyField, const std::string& key)
{
    const std::string select =
        "SELECT " + column(schema, table, field) + "::text FROM " + quoted(schema) + "." + quoted(lowerCase(table));
    if (keyField.empty())
        return serverColumn(select + " ORDER BY " + column(schema, table, field));
    return serverColumn(select + " WHERE " + column(schema, table, keyField) + "::text = $1", {key});
}

int serverRowCount(const std::string& schema, const std::string& table)
{
    return std::stoi(serverColumn("SELECT count(*) FROM " + quoted(schema) + "." + quoted(lowerCase(table))).at(0));
}

std::vector<std::string> schemasOf(const std::string& rootName)
{
    return serverColumn("SELECT nspname FROM pg_namespace WHERE nspname ~ ('^\\.?' || $1 || '[0-9]*(\\.creating)?$') "
                        "ORDER BY nspname COLLATE \"C\"",
                        {rootName});
}

ServerDataRoot::ServerDataRoot(const std::filesystem::path& parent, std::size_t length)
{
    std::random_device random;
    std::string name = "data_";
    while (name.size() < length)
        name += char('a' + random() % 26);
    path_ = parent / name;
}

ServerDataRoot::~ServerDataRoot()
{
    try {
        for (const auto& schema : schemasOf(name()))
            execute("DROP SCHEMA \"" + schema + "\" CASCADE", {});
    } catch (const std::exception& e) {
        // A test that never reached the server has nothing to drop; anything else is worth a word.
        if (!testServer().empty())
            std::fprintf(stderr, "cannot drop the schemas of %s: %s\n", name().c_str(), e.what());
    }
}

} // namespace tamdesk::companydb::test
