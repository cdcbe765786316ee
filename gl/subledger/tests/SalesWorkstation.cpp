// A workstation of the simultaneous sales test: opens company 1 of DATAROOT (on the data server its
// settings name, if any), says "ready", and when a line comes on its standard input posts COUNT
// sales, invoices PREFIX followed by the sale's number, to the clients C01 to C<CLIENTS> in turn
// (the receivables account debited, sales credited), waiting for other workstations' locks as long
// as it takes. Prints how many sales it posted. With "receipts" it posts COUNT receipts instead,
// references PREFIX followed by the receipt's number, each paying invoice PREFIX + number of its
// client against the first bank account; every third one also credits the receivables account
// 1.00 more against sales, which gives it a difference row.
//
//   subledger_sales_workstation DATAROOT PREFIX COUNT CLIENTS [receipts]
#include "subledger/ReceiptPosting.h"
#include "subledger/SalePosting.h"

#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"
#include "settings/Settings.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Language.h"

#include "PatientWait.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace tamdesk;

namespace {

constexpr std::int64_t BankAccount = 1010, ReceivablesAccount = 1200, SalesAccount = 4000;

// Sale `number` of the workstation: amounts of 10.01 to 70.07, so that a sale counted twice or
// lost changes every sum it is in.
std::string clientOf(int number, int clients)
{
    char client[16];
    std::snprintf(client, sizeof client, "C%02d", number % clients + 1);
    return client;
}

db::Money amountOf(int number)
{
    return db::Money::fromRaw(100'100 * (number % 7 + 1));
}

subledger::SaleEntry sale(const std::string& prefix, int number, int clients)
{
    const db::Money amount = amountOf(number);
    subledger::SaleEntry entry;
    entry.code = clientOf(number, clients);
    entry.invoice = prefix + std::to_string(number);
    entry.date = {2025, 1, 20};
    entry.dueDate = {2025, 2, 19};
    entry.rows = {{ReceivablesAccount, "Accounts receivable", amount, {}}, {SalesAccount, "Sales", {}, amount}};
    return entry;
}

// Receipt `number`: the same amounts as the sales, received.
subledger::ReceiptEntry receipt(const std::string& prefix, int number, int clients)
{
    const db::Money amount = amountOf(number);
    subledger::ReceiptEntry entry;
    entry.code = clientOf(number, clients);
    entry.reference = prefix + std::to_string(number);
    entry.date = {2025, 2, 3};
    entry.payments = {{entry.reference, {}, amount, db::Money()}}; // an invoice of no sale, paid once
    entry.rows = {{ReceivablesAccount, {}, amount}, {BankAccount, amount, {}}};
    if (number % 3 == 0) {
        const db::Money extra = db::Money::fromText("1.00");
        entry.rows[0].credit += extra;
        entry.rows.push_back({SalesAccount, extra, {}});
    }
    return entry;
}

} // namespace

int main(int argc, char** argv)
{
    const bool receipts = argc == 6 && std::string(argv[5]) == "receipts";
    if (argc != 5 && !receipts) {
        std::cerr << "usage: subledger_sales_workstation DATAROOT PREFIX COUNT CLIENTS [receipts]\n";
        return 2;
    }
    try {
        const std::filesystem::path dataRoot(argv[1]);
        const std::string prefix = argv[2];
        const int count = std::stoi(argv[3]);
        const int clients = std::stoi(argv[4]);
        companydb::useDataRootStorage(dataRoot, settings::read(settings::keys::dataserver).toStdString());
        db::Owner owner;
        db::Database company(owner, companydb::companyFolder(dataRoot, 1));
        company.open();
        std::cout << "ready" << std::endl;
        std::string go;
        std::getline(std::cin, go);
        tamdesk::test::PatientWait wait;
        int posted = 0;
        for (int number = 0; number < count; ++number, ++posted)
            if (receipts)
                subledger::postReceipt(company, receipt(prefix, number, clients), l10n::English, wait);
            else
                subledger::postSale(company, sale(prefix, number, clients), l10n::English, wait);
        std::cout << posted << std::endl;
        return 0;
    } catch (const subledger::SaleRefused& refused) {
        std::cerr << refused.message().toStdString() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
