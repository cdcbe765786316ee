// A second workstation for the posting tests: posts RUNS runs of ENTRIES random balanced entries
// over ACCOUNTS accounts numbered from 800000, each entry referenced TAG-run-entry, and prints the
// number of lines it posted. With DIE_AT_RUN it kills itself right after the first row that run
// writes, as a workstation that loses its power would stop. When its settings name a data server,
// the company folder's data root (the folder's name without its number) lives there.
//
//   ledger_post_helper FOLDER TAG RUNS ENTRIES ACCOUNTS SEED [DIE_AT_RUN]
#include "PatientWait.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingWriter.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"

#include "companydb/DataRootStorage.h"
#include "settings/Settings.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"

#include <csignal>
#include <iostream>
#include <random>
#include <string>

using namespace tamdesk;

int main(int argc, char** argv)
{
    if (argc < 7 || argc > 8) {
        std::cerr << "usage: ledger_post_helper FOLDER TAG RUNS ENTRIES ACCOUNTS SEED [DIE_AT_RUN]\n";
        return 2;
    }
    const std::string tag = argv[2];
    const int runs = std::stoi(argv[3]);
    const int entries = std::stoi(argv[4]);
    const int accounts = std::stoi(argv[5]);
    std::mt19937 random(std::stoul(argv[6]));
    const int dieAtRun = argc == 8 ? std::stoi(argv[7]) : 0;
    try {
        const std::filesystem::path folder(argv[1]);
        const std::string name = folder.filename().string();
        companydb::useDataRootStorage(folder.parent_path() / name.substr(0, name.find_last_not_of("0123456789") + 1),
                                      settings::read(settings::keys::dataserver).toStdString());
        db::Owner owner;
        db::Database company(owner, argv[1]);
        company.open();
        long long lines = 0;
        for (int run = 1; run <= runs; ++run) {
            ledger::Posting posting;
            for (int e = 1; e <= entries; ++e) {
                ledger::Entry entry;
                const int count = std::uniform_int_distribution(2, 6)(random);
                const int period = std::uniform_int_distribution(1, 12)(random);
                std::int64_t sum = 0;
                for (int l = 0; l < count; ++l) {
                    const std::int64_t cents = l + 1 < count ? std::uniform_int_distribution(-50000, 50000)(random) : -sum;
                    sum += cents;
                    ledger::Line line;
                    line.account = 800000 + std::uniform_int_distribution(0, accounts - 1)(random);
                    line.period = period;
                    line.date = db::Date(2026, 1 + period % 12, 1 + e % 28);
                    line.reference = tag + "-" + std::to_string(run) + "-" + std::to_string(e);
                    line.amount = db::Money::fromRaw(cents * 100);
                    line.type = "0";
                    entry.lines.push_back(line);
                }
                posting.entries.push_back(std::move(entry));
            }
            if (run == dieAtRun)
                ledger::setAfterWriteHook([](int written) {
                    if (written == 1)
                        std::raise(SIGKILL);
                });
            kitcore::LockSet locks(company);
            tamdesk::test::PatientWait wait;
            ledger::post(company, posting, locks, wait);
            for (const auto& entry : posting.entries)
                lines += std::int64_t(entry.lines.size());
        }
        std::cout << lines << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
