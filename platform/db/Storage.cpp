#include "db/Storage.h"

#include "core/Error.h"
#include "db/Database.h"
#include "db/PgConnection.h"
#include "db/PgLink.h"
#include "db/PgSchema.h"
#include "db/ServerAction.h"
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

const l10n::Text companyGone{
    "This company is no longer on the data server: another workstation deleted it while the connection was "
    "lost. Nothing can be saved in it; what you typed is still on screen.",
    "Cette société n'est plus sur le serveur de données : un autre poste l'a supprimée pendant que la connexion "
    "était perdue. Rien ne peut y être enregistré ; ce que vous avez saisi est encore à l'écran."};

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

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text with every %XX decoded, and decoded again while that changes it ("%253A" is ':'): what a
// reader of the server's log or of a message would read in it.
std::string percentDecoded(std::string_view text)
{
    std::string decoded(text);
    for (bool changed = true; changed;) {
        changed = false;
        std::string next;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i] == '%' && i + 2 < decoded.size() && hexDigit(decoded[i + 1]) >= 0
                && hexDigit(decoded[i + 2]) >= 0) {
                next += char(hexDigit(decoded[i + 1]) * 16 + hexDigit(decoded[i + 2]));
                i += 2;
                changed = true;
            } else {
                next += decoded[i];
            }
        }
        decoded = std::move(next);
    }
    return decoded;
}

// The length of a scheme and the slashes after it ("postgresql://", "Postgres:/", "x+y:/"), 0 when
// the text does not begin with one.
std::size_t schemeLength(std::string_view text)
{
    std::size_t i = 0;
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isLetter(text[0]))
        return 0;
    while (i < text.size() && (isLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+'
                               || text[i] == '-' || text[i] == '.'))
        ++i;
    if (i + 1 >= text.size() || text[i] != ':' || text[i + 1] != '/')
        return 0;
    for (++i; i < text.size() && text[i] == '/';)
        ++i;
    return i;
}

std::string withoutLeadingBlanks(std::string text)
{
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isBlank));
    return text;
}

// The text, percent-decoded, without the blanks before it.
std::string readAsWritten(std::string_view text)
{
    return withoutLeadingBlanks(percentDecoded(text));
}

// Whether a user and a password stand before an '@' in the text's authority (after any scheme, up to
// the first '/', '?' or '#').
bool authorityHoldsPassword(std::string_view text)
{
    text.remove_prefix(schemeLength(text));
    const std::string_view authority = text.substr(0, text.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    return at != std::string_view::npos && percentDecoded(authority.substr(0, at)).find(':') != std::string::npos;
}

// Whether the text holds a user and a password before an '@' ("tamdesk:secret@books"), however its
// scheme, if any, is spelt: blanks before it, one slash, percent-encoded. Whatever libpq does not read
// as an address goes to the server whole, as the name of a database, and into its log. The text is
// read as written and decoded, so that neither an encoded scheme nor an encoded '/' in the password
// hides it.
bool holdsCredentials(std::string_view text)
{
    return authorityHoldsPassword(withoutLeadingBlanks(std::string(text))) || authorityHoldsPassword(readAsWritten(text));
}

// The dbname as the address it spells ("postgresql://..."), or nothing when it does not spell one.
// libpq reads only a dbname that begins exactly with "postgresql://" or "postgres://" as an address
// and sends any other spelling (other letters, blanks before it, one slash, percent-encoded) to the
// server whole, as the name of a database: whatever the address holds then reaches the server and its
// log, so it is read as the address it spells.
std::optional<std::string> asAddress(std::string_view text)
{
    const std::string written = readAsWritten(text);
    const std::size_t length = schemeLength(written);
    if (length == 0)
        return std::nullopt;
    const std::string scheme = lowerCase(written.substr(0, written.find(':')));
    if (scheme != "postgresql" && scheme != "postgres")
        return std::nullopt;
    // "//" and the host after it, or one slash and the host after that.
    const std::size_t slashes = length - scheme.size() - 1;
    return "postgresql://" + written.substr(slashes >= 2 ? scheme.size() + 3 : length);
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
    // A whole string libpq cannot read as keyword=value pairs, or one written as an address, is
    // looked at as written for a user and password too: it is the name of a database to libpq.
    if (depth == 0 && (asAddress(connection) || connection.find('=') == std::string::npos)
        && holdsCredentials(connection))
        return ConnectionString::HoldsSecret;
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
            // libpq reads a user and password from an address it recognises, but not one
            // percent-encoded in its user ("tamdesk%3Asecret@"), nor from any other spelling.
            if (verdict == ConnectionString::Readable && holdsCredentials(dbname))
                verdict = ConnectionString::HoldsSecret;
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

EDBEngineError connectionLostError(const std::string& details)
{
    const QString sentence = QString::fromStdString(connectionLostSentence(currentServerAction()));
    return EDBEngineError(ErrorCode::ConnectionLost,
                          l10n::withDetails(sentence, QString::fromStdString(details)).toStdString());
}

EDBEngineError companyGoneError()
{
    return EDBEngineError(ErrorCode::DatabaseNotFound, companyGone().toStdString());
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
