// Another workstation for the printing run's tests: posts the company's list of cheques and exits
// 0, or 3 with the refusal's message. With "die" it kills itself right after the first row the run
// writes, as a workstation that loses its power would stop; with "hold" it says "writing" at its
// first row and goes on only when its standard input ends, keeping the run's locks meanwhile; with
// "from" it first starts the run from the number NUMBER typed over the control record's, as Print
// does. The second form posts a disbursement to SUPPLIER paying AMOUNT on INVOICE
// (reference "D" followed by INVOICE). When its settings name a data server, the company folder's
// data root (the folder's name without its number) lives there.
//
//   cheque_run_helper FOLDER [die|hold|from NUMBER]
//   cheque_run_helper disburse FOLDER SUPPLIER INVOICE AMOUNT
#include "cheques/ChequeRun.h"
#include "cheques/ChequeRunStart.h"

#include "kit/core/LockWait.h"
#include "ledger/PostingWriter.h"
#include "subledger/ReceiptPosting.h"
#include "subledger/SaleEntry.h"
#include "subledger/SaleRules.h"

#include "SettingsStorage.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "l10n/Language.h"

#include "PatientWait.h"

#include <csignal>
#include <iostream>
#include <string>

using namespace tamdesk;

namespace {

void stopAtFirstWrite(const std::string& mode)
{
    if (mode == "die")
        ledger::setAfterWriteHook([](int written) {
            if (written == 1)
                std::raise(SIGKILL);
        });
    if (mode == "hold")
        ledger::setAfterWriteHook([](int written) {
            if (written != 1)
                return;
            std::cout << "writing" << std::endl;
            for (std::string line; std::getline(std::cin, line);) {
            }
        });
}

// A disbursement to the supplier paying one invoice from the first bank account.
void disburse(db::Database& company, const std::string& supplier, const std::string& invoice, const std::string& amount)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    const db::Money paid = db::Money::fromText(amount);
    subledger::ReceiptEntry entry;
    entry.side = subledger::Side::Payables;
    entry.code = supplier;
    entry.reference = "D" + invoice;
    entry.date = db::Date(2026, 3, 5);
    // Typed against the invoice's balance as the entry would list it now.
    entry.payments.push_back(
        {invoice, "", paid, subledger::invoiceBalance(company, subledger::Side::Payables, supplier, invoice)});
    entry.rows.push_back({ctrl.field("Ctrl_ap_accnt").asInteger(), paid, {}});
    entry.rows.push_back({ctrl.field("Ctrl_bank_accnt1").asInteger(), {}, paid});
    tamdesk::test::PatientWait wait;
    subledger::postReceipt(company, entry, l10n::English, wait);
}

} // namespace

int main(int argc, char** argv)
{
    const bool disbursing = argc == 6 && std::string(argv[1]) == "disburse";
    if (!disbursing && (argc < 2 || argc > 4)) {
        std::cerr << "usage: cheque_run_helper FOLDER [die|hold|from NUMBER]\n"
                     "       cheque_run_helper disburse FOLDER SUPPLIER INVOICE AMOUNT\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[disbursing ? 2 : 1]);
        companydb::test::useSettingsStorageOfCompany(folder);
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        if (disbursing) {
            disburse(company, argv[3], argv[4], argv[5]);
            std::cout << "disbursed" << std::endl;
            return 0;
        }
        const std::string mode = argc >= 3 ? argv[2] : "";
        tamdesk::test::PatientWait wait;
        if (mode == "from" && argc == 4) {
            // Offered the control record's number, as the form is when it opens.
            db::Dataset ctrl(company);
            ctrl.setTableName("ctrl");
            ctrl.open();
            ctrl.first();
            const std::int64_t offered = ctrl.field("Ctrl_ap_chqno1").asInteger();
            ctrl.close();
            if (!cheques::startChequeRun(company, argv[3], offered, l10n::English, wait))
                return 2;
        } else {
            stopAtFirstWrite(mode);
        }
        const int posted = cheques::postChequeRun(company, l10n::English, wait);
        std::cout << "posted " << posted << std::endl;
        return 0;
    } catch (const cheques::ChequeRunRefused& refused) {
        std::cerr << refused.message().toStdString() << "\n";
        return 3;
    } catch (const subledger::SaleRefused& refused) {
        std::cerr << refused.message().toStdString() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
