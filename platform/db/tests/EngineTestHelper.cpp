// A second process for the engine's two-process tests. It reads its job from the command line,
// reports on stdout one line per step and waits for stdin lines where a test must act in between:
//   lock FOLDER TABLE ID          lock a record, "locked"; on "release": unlock, "released"; then
//                                 wait for end of input
//   lock-spawn FOLDER TABLE ID    lock a record, start `sleep 60`, print its pid, wait
//   hang-writing FOLDER TABLE N   insert N rows in an open transaction, "inserted", wait
//   set FOLDER TABLE ID FIELD TEXT   lock a record, set one field, release, "set"
//   swap FOLDER TABLE ID1 ID2 ROUNDS   ROUNDS times: lock both rows (in a fixed order, retrying),
//                                 then add 1 to the Seq of ID1 and then ID2 in one transaction
//   increment FOLDER TABLE ID WAY PRIVATE ROUNDS   ROUNDS times: add 1 to the Seq of ID in its own
//                                 transaction, through the row API (WAY "row") or a dataset
//                                 ("dataset"), after a write to a private table when PRIVATE is 1
#include "db/Database.h"
#include "core/Error.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

extern char** environ;

using namespace tamdesk::db;

namespace {

void say(const std::string& line)
{
    std::cout << line << std::endl;
}

void waitForInput(const std::string& expected = {})
{
    std::string line;
    while (std::getline(std::cin, line))
        if (!expected.empty() && line == expected)
            return;
}

// Takes the lock, retrying with a growing, randomised pause while another owner holds it.
RecordLock lockWithRetry(Database& db, const std::string& table, std::int64_t id)
{
    static std::mt19937 random(std::random_device{}());
    for (int attempt = 0;; ++attempt) {
        try {
            return db.lockRecord(table, id);
        } catch (const EDBEngineError& e) {
            if (!e.isRetryable() || attempt > 20000)
                throw;
            std::this_thread::sleep_for(std::chrono::microseconds(50 + random() % (100 * std::min(attempt + 1, 20))));
        }
    }
}

// Runs `attempt` until it no longer meets a lock or a busy database.
template <typename Attempt>
void retrying(Attempt attempt)
{
    static std::mt19937 random(std::random_device{}());
    for (int tries = 0;; ++tries) {
        try {
            attempt();
            return;
        } catch (const EDBEngineError& e) {
            if (!e.isRetryable() || tries > 20000)
                throw;
            std::this_thread::sleep_for(std::chrono::microseconds(50 + random() % (100 * std::min(tries + 1, 20))));
        }
    }
}

void increment(Database& db, const std::string& table, std::int64_t id, bool throughDataset, bool privateFirst,
               int rounds)
{
    TableDef work;
    work.name = "work";
    work.fields = {{"N", FieldType::Integer, 0, false}};
    work.isPrivate = true;
    db.catalogue().create(work);
    Table rows(db, table), scratch(db, "work");
    const int seq = rows.fieldIndex("Seq");
    Dataset ds(db);
    ds.setTableName(table);
    ds.open();
    for (int round = 0; round < rounds; ++round) {
        if (throughDataset) {
            ds.gotoBookmark(id);
            retrying([&] { ds.edit(); }); // the lock, then the record as it now stands
            retrying([&] {
                Transaction t(db);
                if (privateFirst)
                    scratch.insert({round});
                ds.field("Seq").setValue(ds.field("Seq").value().toInt() + 1);
                ds.post();
                t.commit();
            });
        } else {
            const auto lock = lockWithRetry(db, table, id);
            retrying([&] {
                Transaction t(db);
                if (privateFirst)
                    scratch.insert({round});
                rows.update(id, {{seq, rows.readById(id)->values[size_t(seq)].toInt() + 1}});
                t.commit();
            });
        }
    }
}

int run(int argc, char** argv)
{
    const std::string job = argv[1];
    Owner owner;
    Database db(owner, argv[2]);
    db.open();
    const std::string table = argv[3];
    if (job == "lock" || job == "lock-spawn") {
        auto lock = db.lockRecord(table, std::stoll(argv[4]));
        if (job == "lock-spawn") {
            pid_t child = 0;
            const char* args[] = {"sleep", "60", nullptr};
            if (posix_spawnp(&child, "sleep", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
                return 3;
            say(std::to_string(child));
        } else {
            say("locked");
            waitForInput("release");
            lock.release();
            say("released");
        }
        waitForInput();
        return 0;
    }
    if (job == "hang-writing") {
        Table rows(db, table);
        db.startTransaction();
        for (int i = 0; i < std::stoi(argv[4]); ++i)
            rows.insert({"9999", 1, 1, Value(), "hang", Money::fromRaw(i), i});
        say("inserted");
        waitForInput();
        return 0;
    }
    if (job == "set") {
        Table rows(db, table);
        const std::int64_t id = std::stoll(argv[4]);
        auto lock = db.lockRecord(table, id);
        rows.update(id, {{rows.fieldIndex(argv[5]), std::string(argv[6])}});
        lock.release();
        say("set");
        return 0;
    }
    if (job == "increment") {
        increment(db, table, std::stoll(argv[4]), std::string(argv[5]) == "dataset", std::string(argv[6]) == "1",
                  std::stoi(argv[7]));
        say("done");
        return 0;
    }
    if (job == "swap") {
        Table rows(db, table);
        const std::int64_t first = std::stoll(argv[4]), second = std::stoll(argv[5]);
        const int seq = rows.fieldIndex("Seq");
        for (int round = 0; round < std::stoi(argv[6]); ++round) {
            // Every process takes its locks in one fixed order, whatever order it writes in.
            const auto low = lockWithRetry(db, table, std::min(first, second));
            const auto high = lockWithRetry(db, table, std::max(first, second));
            for (int attempt = 0;; ++attempt) {
                try {
                    Transaction t(db);
                    for (auto id : {first, second})
                        rows.update(id, {{seq, rows.readById(id)->values[size_t(seq)].toInt() + 1}});
                    t.commit();
                    break;
                } catch (const EDBEngineError& e) {
                    if (!e.isRetryable() || attempt > 100)
                        throw;
                }
            }
        }
        say("done");
        return 0;
    }
    return 2;
}

} // namespace

// Under TAMDESK_TEST_STORAGE=server the test's folder lives on the server, as in the test itself:
// its data root is the folder's name without the company number.
void useTheTestsServer(const std::filesystem::path& folder)
{
    const char* storage = std::getenv("TAMDESK_TEST_STORAGE");
    const char* server = std::getenv("TAMDESK_TEST_PG");
    if (!storage || std::string(storage) != "server" || !server)
        return;
    std::string root = folder.filename().string();
    while (!root.empty() && std::isdigit(static_cast<unsigned char>(root.back())))
        root.pop_back();
    useServer(folder.parent_path() / root, server);
}

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    try {
        useTheTestsServer(argv[2]);
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
