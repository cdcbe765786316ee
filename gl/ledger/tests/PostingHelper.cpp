// A second workstation for the posting tests: posts RUNS runs of ENTRIES random balanced entries
// over ACCOUNTS accounts numbered from 800000, each entry referenced TAG-run-entry, and prints the
// number of lines it posted. With DIE_AT_RUN it kills itself right after the first row that run
// writes, as a workstation that loses its power would stop.
//
//   ledger_post_helper FOLDER TAG RUNS ENTRIES ACCOUNTS SEED [DIE_AT_RUN]
#include "ledger/PostingEngine.h"
#include "ledger/PostingWriter.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Owner.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <string>
#include <thread>

using namespace tamdesk;

namespace {

bool waitable(const db::EDBEngineError& e)
{
    return e.isRetryable() || e.is(db::ErrorCode::TableLocked);
}

void pause(std::mt19937& random)
{
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(200, 3000)(random)));
}

} // namespace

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
            for (;;) {
                try {
                    ledger::PostingLocks locks(company);
                    ledger::post(company, posting, locks, [&](const std::function<void()>& attempt) {
                        for (;;) {
                            try {
                                return attempt();
                            } catch (const db::EDBEngineError& e) {
                                if (!waitable(e))
                                    throw;
                                pause(random);
                            }
                        }
                    });
                    break;
                } catch (const db::EDBEngineError& e) {
                    // A busy file met at the first write: the whole posting was rolled back.
                    if (!waitable(e))
                        throw;
                    pause(random);
                }
            }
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
