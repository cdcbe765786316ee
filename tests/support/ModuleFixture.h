#pragma once
// What the module tests share: a data root made by the installer tool under a
// temporary "datadrive", the module context pointing at it, modules started by file name through
// the kit's loader, and small readers and writers of table rows. When the test run says
// TAMDESK_TEST_STORAGE=server, the data root lives on the PostgreSQL server that TAMDESK_TEST_PG
// names (the settings' "dataserver", the installer's --server), in a database of the test's own
// that the test server's strings name for as long as the test runs (ServerDatabase.h).
// Without a server named there the test is skipped, its data root left in a folder, so that a
// fixture built on this one sets up as usual before the test body is passed over.
#include "kit/core/LinkSection.h"
#include "kit/ModuleLoader.h"

#include "db/Value.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::companydb::test {
class ServerDatabase;
}

namespace tamdesk::test {

using RowValues = std::map<std::string, db::Value>;

class ModuleFixture : public ::testing::Test {
public:
    // Calls `use` with the database in `folder` open: on the server, one connection per folder kept
    // for the whole test, as another workstation keeps its company open (a new one costs a session
    // and an authentication, and a test reads dozens of times); in a folder, opened for the call.
    static void useDatabase(const std::filesystem::path& folder, const std::function<void(db::Database&)>& use);
    // Calls `use` as useDatabase does and gives back what it returns.
    template <class Use>
    static auto useDatabaseFor(const std::filesystem::path& folder, Use use)
    {
        using Result = std::invoke_result_t<Use&, db::Database&>;
        if constexpr (std::is_void_v<Result>) {
            useDatabase(folder, use);
        } else {
            std::optional<Result> result;
            useDatabase(folder, [&](db::Database& database) { result.emplace(use(database)); });
            return std::move(*result);
        }
    }

protected:
    ModuleFixture();
    ~ModuleFixture() override;
    void SetUp() override;

    // Whether this test run keeps its data roots on the test server.
    static bool onServer();

    // The data drive of the settings; the data root lies at datadrive/tamdesk/data (on the server,
    // named so in the test's own database).
    std::filesystem::path dataDrive() const { return temp_.path(); }
    std::filesystem::path dataRoot() const;
    std::filesystem::path companyFolder(int company) const;

    // Runs the installer tool on the data root with more arguments; `input` goes to its standard
    // input (the first user's password).
    void makeDataRoot(const QStringList& arguments = {}, const QByteArray& input = {});
    // The data root with company 1 (English) and the first user ADMIN, password "secret".
    void makeInstallation();

    // Says, where a test leaves its books wrong on purpose (a fault it makes, rows it lays out that
    // no posting wrote), why; otherwise, when the test ends, every company of its data root is
    // checked against the invariants every posting keeps (BooksCheck.h) and each one broken fails it.
    void breaksBooksOnPurpose(const std::string& reason);

    // Starts a module library of the program folder with the fixture's context.
    kit::LaunchResult runModule(const char* code);
    // Starts module `code`; once its main form `formName` shows, makes it active and calls `act`, then
    // leaves a form still open by its Exit button. Returns how many times the form showed.
    int runMaintenanceForm(const char* code, const char* formName, const std::function<void(QWidget*)>& act);

    // Every row of a table, in its primary-key order, fields by name.
    static std::vector<RowValues> rows(const std::filesystem::path& folder, const std::string& table);
    static void insertRow(const std::filesystem::path& folder, const std::string& table, const RowValues& values);

    kit::TLinkSection link;
    // Where runModule finds module libraries: the program folder, unless a test points elsewhere.
    std::filesystem::path moduleFolder = kit::ModuleLoader::programFolder();

private:
    void keepDataRootOnServer();
    void checkBooks();
    // Whether the company in `folder` has its database, as Database::exists says.
    bool booksExist(const std::filesystem::path& folder) const;
    // Points the test server's strings of this process and the programs it starts at `database`.
    void nameTestServer(const std::string& database);

    tamdesk::test::TempDir temp_;
    // On the server: the test's own database, dropped when the test ends.
    std::unique_ptr<companydb::test::ServerDatabase> serverDatabase_;
    // The test server's strings as the run named them, given back when the test ends.
    std::map<std::string, std::string> namedServers_;
    // Why the books check is off for this test; empty while it is on.
    std::string booksBrokenOnPurpose_;
};

// Makes a shown window the active one, so that focus moves and edits are left as with a user.
void activate(QWidget* window);

// Types `text` into the edit as a person does (kit/tests/Typing.h): the edit takes the focus, what
// it holds is selected, and the window is painted between keys.
void typeInto(QWidget* edit, const QString& text);

// A child of `window` by name and type; fails the test when absent.
template <class T>
T* child(QWidget* window, const char* name)
{
    T* found = window->template findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

// Clicks the navigator button named `button` (nbFirst ... nbCancel) of a form.
void navigate(QWidget* form, const char* button);
// Types `text` into the line edit named `edit` of a form, as typeInto does.
void type(QWidget* form, const char* edit, const QString& text);

} // namespace tamdesk::test
