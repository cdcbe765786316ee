#include "db/Storage.h"

#include "core/Error.h"
#include "db/Database.h"
#include "db/PgLink.h"
#include "db/PgSchema.h"
#include "db/ServerFolder.h"
#include "l10n/Text.h"

#include <cstdio>
#include <cstdlib>
#include <map>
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
    auto& s = servers();
    std::unique_lock lock(s.mutex);
    // Every lock request asks: a process that names no server does no path work for it.
    if (s.byDataRoot.empty())
        return std::nullopt;
    lock.unlock();
    const auto normal = normalFolder(folder);
    lock.lock();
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

std::optional<std::vector<std::string>> connectionKeywords(const std::string& connection)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    // libpq's own message may quote a piece of the string, so it is never passed on.
    PQfreemem(error);
    if (!options)
        return std::nullopt;
    std::vector<std::string> keywords;
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (option->val)
            keywords.emplace_back(option->keyword);
    PQconninfoFree(options);
    return keywords;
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
