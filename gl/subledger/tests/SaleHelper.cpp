// Another workstation for the sale posting tests: posts one sale of AMOUNT to the client CODE on
// INVOICE (the receivables account debited, sales credited) and exits 0, or 3 with the refusal's
// message. With "die" it kills itself right after the first row the posting writes, as a
// workstation that loses its power would stop. When its settings name a data server, the company
// folder's data root (the folder's name without its number) lives there.
//
//   subledger_sale_helper FOLDER CODE INVOICE AMOUNT [die]
#include "subledger/SalePosting.h"

#include "kit/core/LockWait.h"
#include "ledger/PostingWriter.h"

#include "companydb/DataRootStorage.h"
#include "settings/Settings.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Language.h"

#include "PatientWait.h"

#include <csignal>
#include <iostream>
#include <string>

using namespace tamdesk;

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6) {
        std::cerr << "usage: subledger_sale_helper FOLDER CODE INVOICE AMOUNT [die]\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        const std::string name = folder.filename().string();
        companydb::useDataRootStorage(folder.parent_path() / name.substr(0, name.find_last_not_of("0123456789") + 1),
                                      settings::read(settings::keys::dataserver).toStdString());
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        subledger::SaleEntry sale;
        sale.code = argv[2];
        sale.invoice = argv[3];
        sale.date = {2025, 1, 20};
        sale.dueDate = {2025, 2, 19};
        const db::Money amount = db::Money::fromText(argv[4]);
        sale.rows = {{1200, "Accounts receivable", amount, {}}, {4000, "Sales", {}, amount}};
        if (argc == 6 && std::string(argv[5]) == "die")
            ledger::setAfterWriteHook([](int written) {
                if (written == 1)
                    std::raise(SIGKILL);
            });
        ledger::test::PatientWait wait;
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
