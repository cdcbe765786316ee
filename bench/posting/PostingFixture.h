#pragma once
// What the posting benchmarks share: companies prepared once and kept, a fresh copy of one for
// each iteration (copied untimed, through SQLite's backup interface) into a folder of this
// process's own, so runs at once do not meet, and the raw statements of the raw counterparts. Each
// raw counterpart writes with prepared statements on a connection of the engine's settings (WAL,
// full sync, 64 MiB cache): the physical limit its posting is measured against. Inside its
// transaction it also reads what its posting must check before it writes (the rows the entry
// names on file, and as the entry showed them), and stops where its posting would refuse: a
// baseline that skipped them would measure a posting no one could trust.
#include "core/DateTime.h"
#include "core/Money.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::bench {

inline constexpr int Accounts = 1000;
inline constexpr int LinesPerEntry = 10;

// Posts `earlierLines` lines through the engine, in entries of 10 lines over 1,000 accounts.
void postEarlierLines(db::Database& books, std::int64_t earlierLines);
// The company with `earlierLines` lines posted through the engine, made once and kept.
std::filesystem::path preparedCompany(std::int64_t earlierLines);
// A fresh copy of the prepared company's file, with its lock file, in this process's own folder.
std::filesystem::path freshCopy(const std::filesystem::path& company);
// Each iteration opens a fresh copy of `company`, lets `prepare` write what the run needs, then
// times `run` alone on it.
void timeOnFreshCopies(benchmark::State& state, const std::filesystem::path& company,
                       const std::function<void(db::Database&)>& prepare,
                       const std::function<void(db::Database&, kitcore::LockWait&)>& run);

// Counts the instructions of what follows, under callgrind started with --collect-atstart=no,
// until collecting(false): a benchmark's timed part alone, without its untimed preparation.
// Nothing outside callgrind.
void collecting(bool on);

// A benchmark's timed part, for as long as it lives: counted by callgrind (see collecting), and its
// thread's processor time split into the counters user_ms and system_ms, per iteration. The kernel's
// share of a posting (its file locks and syncs) is then told apart from the program's own.
class TimedPart {
public:
    explicit TimedPart(benchmark::State& state);
    ~TimedPart();
    TimedPart(const TimedPart&) = delete;
    TimedPart& operator=(const TimedPart&) = delete;

private:
    benchmark::State& state_;
    double userStart_;
    double systemStart_;
};

void check(sqlite3* raw, int rc);
sqlite3_stmt* prepare(sqlite3* raw, const std::string& sql);
void exec(sqlite3* raw, const char* sql);
// Lets `prepare` write through the engine what a raw run needs in the copy, and lets the copy go.
void prepareThroughEngine(const std::filesystem::path& copy, const std::function<void(db::Database&)>& prepare);
// Runs `write` on a fresh raw connection to each fresh copy of `company`, `prepare` having written
// what it needs through the engine first (untimed).
void timeRawOnFreshCopies(benchmark::State& state, const std::filesystem::path& company,
                          const std::function<void(db::Database&)>& prepare, const std::function<void(sqlite3*)>& write);

// A prepared raw statement for the raw baselines: bound by position, run, reset for its next use.
class RawStatement {
public:
    RawStatement(sqlite3* raw, const std::string& sql) : raw_(raw), stmt_(prepare(raw, sql)) {}
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& bind(int position, std::int64_t value)
    {
        sqlite3_bind_int64(stmt_, position, value);
        return *this;
    }
    RawStatement& bind(int position, int value) { return bind(position, std::int64_t(value)); }
    RawStatement& bind(int position, double value)
    {
        sqlite3_bind_double(stmt_, position, value);
        return *this;
    }
    RawStatement& bind(int position, db::Money value) { return bind(position, value.raw()); }
    RawStatement& bind(int position, const std::string& value)
    {
        sqlite3_bind_text(stmt_, position, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    RawStatement& bind(int position, const char* value) { return bind(position, std::string(value)); }
    RawStatement& bind(int position, const db::Date& value) { return bind(position, value.toIsoText()); }
    RawStatement& bindNull(int position)
    {
        sqlite3_bind_null(stmt_, position);
        return *this;
    }
    // Runs a write to its end.
    void run()
    {
        check(raw_, sqlite3_step(stmt_));
        sqlite3_reset(stmt_);
    }
    // Runs an update of one row by its key, refused (as the engine refuses it) when no row has it.
    void runOnOneRow(const char* row)
    {
        run();
        if (sqlite3_changes(raw_) != 1)
            throw std::runtime_error(std::string(row) + " is not on file");
    }
    // The first column of the first row, as an integer (0 for none).
    std::int64_t integer()
    {
        const int rc = sqlite3_step(stmt_);
        check(raw_, rc);
        const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt_, 0) : 0;
        sqlite3_reset(stmt_);
        return value;
    }

    // The first column of the first row as text, none when there is no row.
    std::optional<std::string> text()
    {
        const int rc = sqlite3_step(stmt_);
        check(raw_, rc);
        std::optional<std::string> value;
        if (rc == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, 0));
        sqlite3_reset(stmt_);
        return value;
    }
    // The columns of the first row as integers, none when there is no row.
    std::optional<std::vector<std::int64_t>> integers()
    {
        const int rc = sqlite3_step(stmt_);
        check(raw_, rc);
        std::optional<std::vector<std::int64_t>> values;
        if (rc == SQLITE_ROW) {
            values.emplace();
            for (int column = 0; column < sqlite3_column_count(stmt_); ++column)
                values->push_back(sqlite3_column_int64(stmt_, column));
        }
        sqlite3_reset(stmt_);
        return values;
    }

private:
    sqlite3* raw_;
    sqlite3_stmt* stmt_;
};

// The raw writes every subledger posting shares, prepared once per connection: ledger lines
// numbered on from the highest, the account rows' period columns, and the highest line number.
class RawLedger {
public:
    explicit RawLedger(sqlite3* raw)
        : raw_(raw),
          highest_(raw, "SELECT ifnull(max(Gla_seq), 0) FROM gla"),
          insert_(raw, "INSERT INTO gla (Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount, "
                       "Gla_type, Gla_seq, Gla_desc) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?)")
    {
    }
    // Starts a posting: the next line number.
    void begin() { seq_ = highest_.integer() + 1; }
    void line(std::int64_t account, int period, int journal, const db::Date& date, const std::string& reference,
              db::Money amount, const std::string& description)
    {
        insert_.bind(1, account).bind(2, period).bind(3, journal).bind(4, date).bind(5, reference).bind(6, amount)
            .bind(7, seq_++).bind(8, description).run();
        sums_[account][period] += amount.raw();
    }
    // The account rows' period columns, one update per account and period, in account order.
    void updateAccounts()
    {
        for (const auto& [account, periods] : sums_)
            for (const auto& [period, sum] : periods)
                update(period).bind(1, sum).bind(2, account).runOnOneRow("An account");
        sums_.clear();
    }

private:
    RawStatement& update(int period)
    {
        auto& made = updates_[period];
        if (!made) {
            const auto column = "Glm_current" + std::to_string(period);
            made = std::make_unique<RawStatement>(raw_, "UPDATE glm SET " + column + " = ifnull(" + column
                                                            + ", 0) + ? WHERE Glm_account = ?");
        }
        return *made;
    }

    sqlite3* raw_;
    RawStatement highest_;
    RawStatement insert_;
    std::int64_t seq_ = 0;
    std::map<std::int64_t, std::map<int, std::int64_t>> sums_;
    std::map<int, std::unique_ptr<RawStatement>> updates_;
};

} // namespace tamdesk::bench
