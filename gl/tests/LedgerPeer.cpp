// The ledger peer: another workstation for the general ledger's tests, one lock owner in its own
// process. "hold FOLDER TABLE..." opens the tables as an entry module does; "edit FOLDER TABLE KEY"
// holds the row of that primary key in edit; both say "ready" and keep what they hold until their
// standard input ends. "post-and-die FOLDER LANGUAGE [WHEN]" posts the general journal, one entry a
// transaction, and dies by SIGKILL when the run reaches WHEN: "first-write" (the default) right
// after the first transaction's first write, "between" right after the first transaction's commit,
// "second-write" right after the second transaction's first write. "post DATAROOT LANGUAGE" opens
// company 1 of the data root (on the data server its settings name, if any), says "ready", posts
// the general journal when a line comes on its standard input, waiting for locks as long as it
// takes, and prints how many entries it posted. A FOLDER is a company folder; its data root lives
// on the data server the settings name, if any.
#include "JournalPosting.h"
#include "PatientWait.h"

#include "SettingsStorage.h"
#include "companydb/Paths.h"

#include "kit/core/LockWait.h"
#include "ledger/PostingWriter.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include <csignal>
#include <iostream>
#include <list>
#include <string>

using namespace tamdesk;

namespace {

int postWhenTold(const std::filesystem::path& dataRoot, int language)
{
    try {
        companydb::test::useSettingsStorage(dataRoot);
        db::Owner owner;
        db::Database company(owner, companydb::companyFolder(dataRoot, 1));
        company.open();
        std::cout << "ready" << std::endl;
        std::string go;
        std::getline(std::cin, go);
        tamdesk::test::PatientWait wait;
        std::cout << gl::postJournal(company, language, wait) << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "ledger peer: " << error.what() << std::endl;
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    if (mode == "post" && argc == 4)
        return postWhenTold(argv[2], std::stoi(argv[3]));
    companydb::test::useSettingsStorageOfCompany(argv[2]);
    db::Owner owner;
    db::Database database(owner, argv[2]);
    database.open();
    try {
        if (mode == "post-and-die") {
            const std::string when = argc > 4 ? argv[4] : "first-write";
            int committed = 0;
            ledger::setAfterWriteHook([&](int) {
                if ((when == "first-write" && committed == 0) || (when == "second-write" && committed == 1))
                    std::raise(SIGKILL);
            });
            gl::setAfterTransactionHook([&](int) {
                if (++committed == 1 && when == "between")
                    std::raise(SIGKILL);
            });
            kitcore::ScriptedLockWait wait;
            const int language = argc > 3 ? std::stoi(argv[3]) : 10;
            gl::postJournal(database, language, wait, {.fewestLines = 1, .mostLines = 1, .accounts = 1});
            return 0;
        }
        std::list<db::Dataset> tables;
        if (mode == "hold") {
            for (int i = 3; i < argc; ++i) {
                db::Dataset& table = tables.emplace_back(database);
                table.setTableName(argv[i]);
                table.open();
            }
        } else if (mode == "edit" && argc == 5) {
            db::Dataset& table = tables.emplace_back(database);
            table.setTableName(argv[3]);
            table.open();
            if (!table.findKey({std::int64_t(std::stoll(argv[4]))}))
                return 3;
            table.edit();
        } else {
            return 2;
        }
        std::cout << "ready" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
    } catch (const std::exception& error) {
        std::cerr << "ledger peer: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
