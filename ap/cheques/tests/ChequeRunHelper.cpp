// Another workstation for the printing run's tests: posts the company's list of cheques and exits
// 0, or 3 with the refusal's message. With "die" it kills itself right after the first row the run
// writes, as a workstation that loses its power would stop; with "hold" it says "writing" at its
// first row and goes on only when its standard input ends, keeping the run's locks meanwhile. When
// its settings name a data server, the company folder's data root (the folder's name without its
// number) lives there.
//
//   cheque_run_helper FOLDER [die|hold]
#include "cheques/ChequeRun.h"

#include "kit/core/LockWait.h"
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: cheque_run_helper FOLDER [die|hold]\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        companydb::test::useSettingsStorageOfCompany(folder);
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        stopAtFirstWrite(argc == 3 ? argv[2] : "");
        ledger::test::PatientWait wait;
        const int posted = cheques::postChequeRun(company, l10n::English, wait);
        std::cout << "posted " << posted << std::endl;
        return 0;
    } catch (const cheques::ChequeRunRefused& refused) {
        std::cerr << refused.message().toStdString() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
