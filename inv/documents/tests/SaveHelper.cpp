// Another workstation for the document save tests. The first form saves, for client ABC, an invoice
// of 100.00 with 7.00 and 8.56 of taxes on account, made from the stored order ORDER, and exits 0
// (3 with the refusal's message); with "die" it kills itself right after the first row the posting
// writes, as a workstation that loses its power would stop. The second form says "ready", and when
// a line comes on its standard input saves COUNT such invoices (without an order), waiting for other
// workstations' locks as long as it takes, and prints how many it saved. When its settings name a
// data server, the company folder's data root (the folder's name without its number) lives there.
//
//   inv_save_helper FOLDER from-order ORDER [die]
//   inv_save_helper FOLDER many COUNT
#include "DocumentSave.h"
#include "TestDocuments.h"

#include "ledger/PostingWriter.h"

#include "SettingsStorage.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Language.h"

#include "PatientWait.h"

#include <csignal>
#include <iostream>
#include <string>

using namespace tamdesk;

namespace {

// Different amounts for each invoice, so that one saved twice or lost shows in every sum; tax 1 at
// the save tests' company's 7 %.
inv::DocumentToSave invoice(int number)
{
    const int units = 10 + number % 7;
    const std::string total = std::to_string(units) + ".00";
    const std::string tax1 = db::Money::fromRaw(std::int64_t{units} * 700).toString(); // 7 % of the total
    inv::DocumentToSave made =
        inv::test::document(inv::DocumentType::Invoice, {{inv::test::Sales, total.c_str(), tax1.c_str()}});
    made.header.pmt[inv::test::OnAccountKind - 1] = made.header.gTotal;
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::cerr << "usage: inv_save_helper FOLDER from-order ORDER [die]\n"
                     "       inv_save_helper FOLDER many COUNT\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        const std::string mode = argv[2];
        companydb::test::useSettingsStorageOfCompany(folder);
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        tamdesk::test::PatientWait wait;
        if (mode == "many") {
            std::cout << "ready" << std::endl;
            std::string go;
            std::getline(std::cin, go);
            const int count = std::stoi(argv[3]);
            for (int number = 0; number < count; ++number)
                inv::saveDocument(company, invoice(number), l10n::English, wait);
            std::cout << count << std::endl;
            return 0;
        }
        inv::DocumentToSave made = inv::test::invoiceOf115();
        made.header.order = std::stoi(argv[3]);
        made.source = inv::LoadedDocument{inv::DocumentType::Order, argv[3]};
        made.newNumber = false;
        if (argc == 5 && std::string(argv[4]) == "die")
            ledger::setAfterWriteHook([](int written) {
                if (written == 1)
                    std::raise(SIGKILL);
            });
        inv::saveDocument(company, made, l10n::English, wait);
        return 0;
    } catch (const inv::DocumentSaveRefused& refused) {
        std::cerr << refused.message().toStdString() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
