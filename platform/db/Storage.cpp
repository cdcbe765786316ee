#include "db/Storage.h"

#include "core/Error.h"
#include "db/Database.h"
#include "db/PgConnection.h"
#include "db/PgLink.h"
#include "db/PgSchema.h"
#include "db/ServerFolder.h"
#include "l10n/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unistd.h>
#include <mutex>

namespace tamdesk::db {

namespace {

// The server keeps at most 63 bytes of a name (NAMEDATALEN - 1, as every standard build has it) and
// cuts a longer one without a word, so that "data...12" would quietly be "data...1": another
// company's schema, or the data root's own.
constexpr std::size_t ServerNameLimit = 63;

const l10n::Text nameTooLong{
    "The data server cannot hold \"%1\": the name is %2 bytes long and the server keeps at most %3. Give the "
    "data root a shorter name. Nothing was made or opened.",
    "Le serveur de données ne peut pas contenir « %1 » : ce nom compte %2 octets et le serveur en garde au plus "
    "%3. Donnez un nom plus court au répertoire de données. Rien n'a été créé ni ouvert."};

const l10n::Text connectionLost{
    "The connection to the data server was lost. What you typed is kept: save again once the server is "
    "back.",
    "La connexion au serveur de données a été perdue. Ce que vous avez saisi est conservé : enregistrez de "
    "nouveau quand le serveur sera revenu."};

struct Servers {
    std::mutex mutex;
    std::map<std::filesystem::path, std::string> byDataRoot; // normal path -> connection string
};

Servers& servers()
{
    static Servers s;
    return s;
}

std::string lowerCase(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Whether `folder` is the data root or one of its company folders (the root's name and a number).
bool belongsTo(const std::filesystem::path& folder, const std::filesystem::path& root)
{
    if (folder == root)
        return true;
    if (folder.parent_path() != root.parent_path())
        return false;
    const std::string name = folder.filename().string(), rootName = root.filename().string();
    if (name.size() <= rootName.size() || name.compare(0, rootName.size(), rootName) != 0)
        return false;
    return name.find_first_not_of("0123456789", rootName.size()) == std::string::npos;
}

// The server and schema of `folder`, whatever the length of the schema's name.
std::optional<ServerFolder> findServerFolder(const std::filesystem::path& folder)
{
    if (!anyServerNamed())
        return std::nullopt;
    const auto normal = normalFolder(folder);
    auto& s = servers();
    std::lock_guard lock(s.mutex);
    for (const auto& [root, connection] : s.byDataRoot)
        if (belongsTo(normal, root))
            return ServerFolder{connection, lowerCase(normal.filename().string())};
    return std::nullopt;
}

} // namespace

std::filesystem::path normalFolder(const std::filesystem::path& folder)
{
    auto normal = std::filesystem::absolute(folder).lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

void useServer(const std::filesystem::path& dataRoot, const std::string& connection)
{
    const std::string checked = withKeepalives(connection);
    auto& s = servers();
    std::lock_guard lock(s.mutex);
    s.byDataRoot[normalFolder(dataRoot)] = checked;
}

bool anyServerNamed()
{
    auto& s = servers();
    std::lock_guard lock(s.mutex);
    return !s.byDataRoot.empty();
}

std::optional<ServerFolder> serverFolder(const std::filesystem::path& folder)
{
    auto found = findServerFolder(folder);
    if (found && found->schema.size() > ServerNameLimit)
        throw EDBEngineError(ErrorCode::InvalidRequest, nameTooLong()
                                                            .arg(QString::fromStdString(found->schema))
                                                            .arg(found->schema.size())
                                                            .arg(ServerNameLimit)
                                                            .toStdString());
    return found;
}

bool isSecretKeyword(std::string_view keyword)
{
    return keyword == "password" || keyword == "sslpassword";
}

namespace {

// The dbname with an address's scheme in lower case ("POSTGRESQL://..." as "postgresql://..."),
// or nothing when it does not begin with one. libpq itself reads only the lower-case scheme as an
// address and sends any other spelling to the server whole, as the name of a database: whatever
// the address holds then reaches the server and its log, so it is read as the address it spells.
std::optional<std::string> asAddress(std::string_view text)
{
    for (const std::string_view scheme : {"postgresql://", "postgres://"})
        if (text.size() >= scheme.size() && lowerCase(std::string(text.substr(0, scheme.size()))) == scheme)
            return std::string(scheme) + std::string(text.substr(scheme.size()));
    return std::nullopt;
}

// Whether the server options name a secret setting: split at blanks (a backslash keeps the next
// character) as the server splits them, each "-c name=value", "-cname=value" or "--name=value" read
// for its name, in which the server takes '-' for '_'. Whatever such a setting holds would reach
// the server and its log.
bool optionsHoldSecret(std::string_view options)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const char c = options[i];
        if (c == '\\' && i + 1 < options.size())
            words.back() += options[++i];
        else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (!words.back().empty())
                words.emplace_back();
        } else
            words.back() += c;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string setting;
        if (words[i] == "-c" && i + 1 < words.size())
            setting = words[++i];
        else if (words[i].starts_with("-c"))
            setting = words[i].substr(2);
        else if (words[i].starts_with("--"))
            setting = words[i].substr(2);
        else
            continue;
        std::string name = lowerCase(setting.substr(0, setting.find('=')));
        for (auto& c : name)
            if (c == '-')
                c = '_';
        // A setting of an extension ("app.password") carries its secret as far as a built-in one.
        if (isSecretKeyword(name) || name.find("password") != std::string::npos)
            return true;
    }
    return false;
}

ConnectionString inspect(const std::string& connection, int depth)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    // libpq's own message may quote a piece of the string, so it is never passed on.
    PQfreemem(error);
    if (!options)
        return ConnectionString::Unreadable;
    ConnectionString verdict = ConnectionString::Readable;
    for (const PQconninfoOption* option = options; option->keyword && verdict == ConnectionString::Readable; ++option) {
        if (!option->val)
            continue;
        const std::string_view keyword = option->keyword;
        if (isSecretKeyword(keyword) || (keyword == "options" && optionsHoldSecret(option->val)))
            verdict = ConnectionString::HoldsSecret;
        else if (keyword == "dbname") {
            // libpq reads a dbname as a connection string of its own when it holds a '='. A string
            // inside that cannot be read is refused too: it would go to the server whole, as the
            // name of a database, whatever it holds.
            const std::string_view dbname = option->val;
            const auto address = asAddress(dbname);
            if (address || dbname.find('=') != dbname.npos)
                verdict = depth > 0 ? ConnectionString::Unreadable
                                    : inspect(address ? *address : std::string(dbname), depth + 1);
        }
    }
    PQconninfoFree(options);
    return verdict;
}

} // namespace

ConnectionString inspectConnection(const std::string& connection)
{
    return inspect(connection, 0);
}

std::string connectionName(std::string_view program, std::string_view userCode, std::string_view workstation)
{
    // The server keeps 63 bytes of the name: the program and the user are cut first, so that the
    // workstation, which tells one machine's connections from another's, shows.
    constexpr std::size_t programLimit = 16, userLimit = 16, nameLimit = 63;
    const auto printable = [](std::string_view text, std::size_t limit) {
        std::string kept;
        for (const char c : text.substr(0, std::min(limit, text.size())))
            kept += c >= 0x20 && c < 0x7f ? c : '?';
        return kept;
    };
    std::string name = printable(program, programLimit);
    if (!userCode.empty() || !workstation.empty())
        name += " " + printable(userCode, userLimit) + "@" + printable(workstation, nameLimit);
    return name.substr(0, nameLimit);
}

namespace {

struct ConnectionNaming {
    std::mutex mutex;
    std::string userCode;
};

ConnectionNaming& naming()
{
    static ConnectionNaming n;
    return n;
}

} // namespace

std::string serverConnectionName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    auto& n = naming();
    std::lock_guard lock(n.mutex);
    return connectionName(program_invocation_short_name, n.userCode, host);
}

void nameServerConnectionsFor(const std::string& userCode)
{
    {
        auto& n = naming();
        std::lock_guard lock(n.mutex);
        n.userCode = userCode;
    }
    renameOpenServerConnections(serverConnectionName());
}

EDBEngineError connectionLostError()
{
    return EDBEngineError(ErrorCode::ConnectionLost, connectionLost().toStdString());
}

std::optional<std::string> serverOf(const std::filesystem::path& folder)
{
    if (auto found = findServerFolder(folder))
        return found->connection;
    return std::nullopt;
}

bool databaseExists(const std::filesystem::path& folder)
{
    return Database::exists(folder);
}

void renameDatabase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const auto source = serverFolder(from), target = serverFolder(to);
    if (source.has_value() != target.has_value() || (source && source->connection != target->connection))
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "A database moves only within its storage: " + from.string() + " to " + to.string());
    if (source)
        return renameSchema(*source, *target);
    if (!Database::exists(from))
        throw EDBEngineError(ErrorCode::DatabaseNotFound, "No database in the folder " + from.string());
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error)
        throw EDBEngineError(ErrorCode::StorageFailure,
                             "Cannot rename " + from.string() + " to " + to.string() + ": " + error.message());
}

void dropDatabase(const std::filesystem::path& folder)
{
    if (const auto server = serverFolder(folder))
        return dropSchema(*server);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error)
        throw EDBEngineError(ErrorCode::StorageFailure, "Cannot remove " + folder.string() + ": " + error.message());
}

} // namespace tamdesk::db
