#pragma once
// The lock conflict table that every place the engine keeps locks in must honour: the lock files
// of one machine and the advisory locks of a database server.
#include "core/Error.h"
#include "db/LockManager.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace tamdesk::db::test {

// One lock, as a test takes it and as a lock helper process is told to take it.
struct Lock {
    enum class Kind { Record, Write, Use, Company };
    Kind kind;
    std::uint32_t number;
    std::int64_t id = 0;
    LockMode mode = LockMode::Exclusive;

    // The helper's command for the lock in `place` (a lock file, a schema).
    std::string command(const std::string& place, bool release = false) const
    {
        static constexpr const char* verbs[] = {"record", "write", "use", "company"};
        std::string line = std::string(release ? "un" : "") + verbs[static_cast<int>(kind)] + " " + place + " "
            + std::to_string(number);
        if (kind == Kind::Record)
            line += " " + std::to_string(id);
        if (kind == Kind::Use || kind == Kind::Company)
            line += mode == LockMode::Exclusive ? " exclusive" : " shared";
        return line;
    }

    friend void PrintTo(const Lock& lock, std::ostream* os) { *os << lock.command("f"); }
};

inline Lock record(std::uint32_t tableNo, std::int64_t id)
{
    return {Lock::Kind::Record, tableNo, id};
}

inline Lock tableWrite(std::uint32_t tableNo)
{
    return {Lock::Kind::Write, tableNo};
}

inline Lock tableUse(std::uint32_t tableNo, LockMode mode)
{
    return {Lock::Kind::Use, tableNo, 0, mode};
}

inline Lock companyUse(std::uint32_t companyNo, LockMode mode)
{
    return {Lock::Kind::Company, companyNo, 0, mode};
}

constexpr auto shared = LockMode::Shared;
constexpr auto exclusive = LockMode::Exclusive;

struct ConflictCase {
    Lock held;
    Lock asked;
    int code; // for another owner; the holder itself never conflicts
};

inline void PrintTo(const ConflictCase& c, std::ostream* os)
{
    *os << c.held.command("f") << " / " << c.asked.command("f");
}

inline const ConflictCase conflictCases[] = {
    {record(1, 5), record(1, 5), 10241},
    {record(1, 5), record(1, 6), 0},
    {record(1, 5), record(2, 5), 0},
    {record(1, 5), tableWrite(1), 10244},
    {tableWrite(1), record(1, 5), 10241},
    {tableWrite(1), record(2, 5), 0},
    {tableWrite(1), tableWrite(1), 10244},
    {tableWrite(1), tableUse(1, shared), 0},
    {tableUse(1, exclusive), tableWrite(1), 0},
    {tableUse(1, exclusive), tableUse(1, shared), 10242},
    {tableUse(1, exclusive), tableUse(1, exclusive), 10242},
    {tableUse(1, shared), tableUse(1, exclusive), 10244},
    {tableUse(1, shared), tableUse(1, shared), 0},
    {tableUse(1, exclusive), tableUse(2, exclusive), 0},
    {tableUse(1, exclusive), record(1, 1), 0},
    {companyUse(3, exclusive), companyUse(3, shared), 10242},
    {companyUse(3, shared), companyUse(3, exclusive), 10244},
    {companyUse(3, shared), companyUse(3, shared), 0},
    {companyUse(3, exclusive), tableUse(3, exclusive), 0},
};

// The error code of `f`, 0 when it raises none.
template <typename F>
int errorOf(F&& f)
{
    try {
        f();
        return 0;
    } catch (const EDBEngineError& e) {
        return e.errorCode();
    }
}

// The error code of `ask` once the lock is granted, or after a few seconds: a server frees a dead
// session's locks as soon as it sees the connection close, but not within the same instant.
inline int errorWithin(const std::function<void()>& ask)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const int code = errorOf(ask);
        if (code == 0 || std::chrono::steady_clock::now() > deadline)
            return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace tamdesk::db::test
