// Another workstation for the sale posting tests. The first form posts one sale of AMOUNT to the
// client CODE on INVOICE (the receivables account debited, sales credited) and exits 0, or 3 with
// the refusal's message; with "die" it kills itself right after the first row the posting writes,
// as a workstation that loses its power would stop. The second form posts a receipt of AMOUNT from
// the client CODE applied to INVOICE (reference "R" followed by INVOICE), the same way. The third
// form holds the row of TABLE whose
// key is CODE in edit, says "ready", and lets go when its standard input ends. The fourth closes the
// month of the receivables up to 31/01/2025 and dies right after the first row it deletes, once it
// has written how many client rows its transaction still sees. When its settings
// name a data server, the company folder's data root (the folder's name without its number) lives
// there.
//
//   subledger_sale_helper FOLDER CODE INVOICE AMOUNT [die]
//   subledger_sale_helper receipt FOLDER CODE INVOICE AMOUNT [die]
//   subledger_sale_helper edit FOLDER TABLE CODE
//   subledger_sale_helper monthend-and-die FOLDER
#include "subledger/MonthEnd.h"
#include "subledger/ReceiptPosting.h"
#include "subledger/SalePosting.h"
#include "subledger/SaleRules.h"

#include "kit/core/LockWait.h"
#include "ledger/PostingWriter.h"

#include "SettingsStorage.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "l10n/Language.h"

#include "PatientWait.h"
#include "TableRows.h"

#include <csignal>
#include <iostream>
#include <string>

using namespace tamdesk;

namespace {

int holdInEdit(const std::filesystem::path& folder, const std::string& table, const std::string& code)
{
    companydb::test::useSettingsStorageOfCompany(folder);
    db::Owner owner;
    db::Database company(owner, folder);
    company.open();
    db::Dataset rows(company);
    rows.setTableName(table);
    rows.open();
    if (!rows.findKey({code}))
        return 3;
    rows.edit();
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}

void dieAfterFirstWrite()
{
    ledger::setAfterWriteHook([](int written) {
        if (written == 1)
            std::raise(SIGKILL);
    });
}

void postReceipt(db::Database& company, char** argv, bool die)
{
    subledger::ReceiptEntry receipt;
    receipt.code = argv[0];
    receipt.reference = std::string("R") + argv[1];
    receipt.date = {2025, 2, 3};
    const db::Money amount = db::Money::fromText(argv[2]);
    // Typed against the invoice's balance as the entry would list it now.
    const db::Money owed = subledger::invoiceBalance(company, subledger::Side::Receivables, argv[0], argv[1]);
    receipt.payments = {{argv[1], {}, amount, owed}};
    receipt.rows = {{1200, {}, amount}, {1010, amount, {}}};
    if (die)
        dieAfterFirstWrite();
    tamdesk::test::PatientWait wait;
    subledger::postReceipt(company, receipt, l10n::English, wait);
}

int closeMonthAndDie(const std::filesystem::path& folder)
{
    companydb::test::useSettingsStorageOfCompany(folder);
    db::Owner owner;
    db::Database company(owner, folder);
    company.open();
    subledger::setAfterMonthEndWriteHook([&company](int written) {
        if (written == 1) {
            std::cout << tamdesk::test::rowCount(company, "car") << std::endl;
            std::raise(SIGKILL);
        }
    });
    tamdesk::test::PatientWait wait;
    const auto side = subledger::Side::Receivables;
    subledger::runMonthEnd(company, side, {2025, 1, 31}, subledger::sidePeriod(company, side), wait);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "edit") {
        try {
            return holdInEdit(argv[2], argv[3], argv[4]);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    if (argc == 3 && std::string(argv[1]) == "monthend-and-die") {
        try {
            return closeMonthAndDie(argv[2]);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    const bool receipt = argc > 1 && std::string(argv[1]) == "receipt";
    if (receipt) {
        --argc;
        ++argv;
    }
    if (argc < 5 || argc > 6) {
        std::cerr << "usage: subledger_sale_helper FOLDER CODE INVOICE AMOUNT [die]\n"
                     "       subledger_sale_helper receipt FOLDER CODE INVOICE AMOUNT [die]\n"
                     "       subledger_sale_helper edit FOLDER TABLE CODE\n"
                     "       subledger_sale_helper monthend-and-die FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        companydb::test::useSettingsStorageOfCompany(folder);
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        const bool die = argc == 6 && std::string(argv[5]) == "die";
        if (receipt) {
            postReceipt(company, argv + 2, die);
            return 0;
        }
        subledger::SaleEntry sale;
        sale.code = argv[2];
        sale.invoice = argv[3];
        sale.date = {2025, 1, 20};
        sale.dueDate = {2025, 2, 19};
        const db::Money amount = db::Money::fromText(argv[4]);
        sale.rows = {{1200, "Accounts receivable", amount, {}}, {4000, "Sales", {}, amount}};
        if (die)
            dieAfterFirstWrite();
        tamdesk::test::PatientWait wait;
        subledger::postSale(company, sale, l10n::English, wait);
        return 0;
    } catch (const subledger::SaleRefused& refused) {
        std::cerr << refused.message().toStdString() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
