// Another workstation for the invoicing runs' tests. "edit FOLDER TABLE [KEY...]" holds in edit the
// row of TABLE whose primary key starts with the KEY texts (the first row without one), says
// "ready" and lets go when its standard input ends. "transfer-and-die FOLDER" runs the month end up
// to 31/01/2025 and "purge-and-die FOLDER" the history purge up to 30/06/2024, each killing itself
// right after the run's first write, as a workstation that loses its power would stop. When its
// settings name a data server, the company folder's data root (the folder's name without its
// number) lives there.
#include "inv/closing/HistoryPurge.h"
#include "inv/closing/MonthEndTransfer.h"

#include "kit/core/LockWait.h"

#include "SettingsStorage.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include <csignal>
#include <iostream>
#include <string>

using namespace tamdesk;

namespace {

int holdInEdit(db::Database& company, const std::string& table, const std::vector<db::Value>& key)
{
    db::Dataset rows(company);
    rows.setTableName(table);
    rows.open();
    rows.first();
    if (rows.isEmpty() || (!key.empty() && !rows.findKey(key)))
        return 3;
    rows.edit();
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}

void dieAfterFirstWrite()
{
    inv::setAfterClosingWriteHook([](int written) {
        if (written == 1)
            std::raise(SIGKILL);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: inv_closing_helper edit FOLDER TABLE [KEY...]\n"
                     "       inv_closing_helper transfer-and-die FOLDER\n"
                     "       inv_closing_helper purge-and-die FOLDER\n";
        return 2;
    }
    const std::string mode = argv[1];
    try {
        const std::filesystem::path folder(argv[2]);
        companydb::test::useSettingsStorageOfCompany(folder);
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        kitcore::ScriptedLockWait wait;
        if (mode == "edit" && argc >= 4)
            return holdInEdit(company, argv[3], std::vector<db::Value>(argv + 4, argv + argc));
        if (mode == "transfer-and-die") {
            dieAfterFirstWrite();
            inv::runInvoicingMonthEnd(company, {2025, 1, 31}, inv::invoicingPeriod(company), wait);
            return 0;
        }
        if (mode == "purge-and-die") {
            dieAfterFirstWrite();
            inv::purgeHistory(company, {2024, 6, 30}, wait);
            return 0;
        }
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
