// tamdesk-dataroot: writes the installation's data root, and for unattended set-ups and tests its
// first company and first user. The user's password is read from standard input, never from the
// command line. Every argument is checked before anything is written. Given a first user, a data
// root that has no user yet (a set-up that stopped before its last step) is completed rather than
// refused: the company is made unless it exists, and the first user is added. With --server the
// data root and its companies are schemas on that PostgreSQL server (named as DIR's folder name),
// which the workstations then name in their settings; the connection string holds no password.
//
//   tamdesk-dataroot create DIR [--server CONNINFO] [--company N --name NAME [--language 10|21062]]
//                               [--first-user CODE --first-user-name NAME]
#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/DatabaseBuild.h"
#include "companydb/FirstUser.h"
#include "companydb/Paths.h"

#include "core/MemoryPolicy.h"
#include "db/Database.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace tamdesk::companydb;

constexpr const char* Usage =
    "usage: tamdesk-dataroot create DIR [--server CONNINFO] [--company N --name NAME [--language 10|21062]]\n"
    "                                   [--first-user CODE --first-user-name NAME]\n"
    "The first user's password is read from standard input. CONNINFO is a libpq connection string\n"
    "without a password (a password lives in ~/.pgpass).\n";

struct Options {
    std::string dir;
    std::string server; // empty: a folder of SQLite files
    std::optional<NewCompany> company;
    std::optional<FirstUser> user;
};

std::optional<Options> parse(int argc, char** argv)
{
    if (argc < 3 || std::string(argv[1]) != "create")
        return std::nullopt;
    std::map<std::string, std::string> values;
    for (int i = 3; i < argc; i += 2) {
        const std::string option = argv[i];
        static const char* known[] = {"--company", "--name", "--language", "--first-user", "--first-user-name",
                                     "--server"};
        if (std::find(std::begin(known), std::end(known), option) == std::end(known) || i + 1 >= argc
            || values.contains(option))
            return std::nullopt;
        values[option] = argv[i + 1];
    }
    if (values.contains("--server") && values["--server"].empty())
        return std::nullopt;
    Options options{argv[2], values["--server"], {}, {}};
    int language = EnglishLanguage;
    if (values.contains("--language")) {
        const std::string& text = values["--language"];
        if (text != "10" && text != "21062")
            return std::nullopt;
        language = std::stoi(text);
    }
    if (values.contains("--company") || values.contains("--name")) {
        const auto number = parseCompanyNumber(values["--company"]);
        if (!number || values["--name"].empty())
            return std::nullopt;
        options.company = NewCompany{*number, values["--name"], language, true};
    } else if (values.contains("--language")) {
        return std::nullopt;
    }
    if (values.contains("--first-user") || values.contains("--first-user-name")) {
        if (!values.contains("--first-user") || !values.contains("--first-user-name"))
            return std::nullopt;
        options.user = FirstUser{values["--first-user"], values["--first-user-name"], {}, language,
                                 options.company ? options.company->number : 1};
    }
    return options;
}

// One line of standard input, without echo when it is a terminal.
std::string readPassword()
{
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::cerr << "Password of the first user: " << std::flush;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    tamdesk::core::keepFreedMemoryForReuse();
    auto options = parse(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    try {
        useDataRootStorage(options->dir, options->server);
        if (options->user) {
            options->user->password = readPassword();
            checkFirstUser(*options->user);
        }
        const bool unfinished = options->user && tamdesk::db::Database::exists(options->dir) && !hasUsers(options->dir);
        if (!unfinished) {
            if (options->company) {
                const auto folder = companyFolder(resolvedFolder(options->dir), options->company->number);
                if (databasePlaceTaken(folder))
                    throw CompanyCreationError(CompanyCreationError::Reason::FolderExists, options->company->number,
                                               folder);
            }
            createDataRoot(options->dir);
        }
        if (options->company && !(unfinished && companyExists(options->dir, options->company->number)))
            createCompany(options->dir, *options->company);
        if (options->user)
            addFirstUser(options->dir, *options->user);
    } catch (const CompanyCreationError& e) {
        std::cerr << "tamdesk-dataroot: " << e.message(options->company->language) << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tamdesk-dataroot: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
