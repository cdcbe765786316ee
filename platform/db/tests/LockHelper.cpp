// A second process for the lock tests: one lock owner driven by lines on standard input
// ("record FILE TABLE ID", "unrecord ...", "write FILE TABLE", "use FILE TABLE shared|exclusive",
// "company FILE NO shared|exclusive", the same with "un" to release, "spawn PROGRAM ARG...").
// Each line is answered with "ok", "error CODE" or, for spawn, "pid N". Under
// TAMDESK_TEST_STORAGE=server each FILE's folder is a data root on the server TAMDESK_TEST_PG names.
#include "core/Error.h"
#include "db/LockManager.h"
#include "db/Owner.h"
#include "db/Storage.h"

#include "TestStorage.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>

extern char** environ;

using namespace tamdesk::db;

namespace {

LockMode modeOf(const std::string& word)
{
    return word == "exclusive" ? LockMode::Exclusive : LockMode::Shared;
}

std::string spawn(std::istringstream& words)
{
    std::vector<std::string> args;
    for (std::string arg; words >> arg;)
        args.push_back(arg);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return "error spawn";
    return "pid " + std::to_string(pid);
}

std::string run(const std::string& line, OwnerId owner)
{
    std::istringstream words(line);
    std::string command, file, mode;
    std::uint32_t number = 0;
    std::int64_t id = 0;
    words >> command;
    if (command == "spawn")
        return spawn(words);
    words >> file >> number;
    if (tamdesk::db::test::onTestServer())
        useServer(std::filesystem::path(file).parent_path(), tamdesk::db::test::testServer());
    auto& locks = LockManager::instance();
    const std::filesystem::path lockFile(file);
    if (command == "record" || command == "unrecord") {
        words >> id;
        command == "record" ? void(locks.lockRecord(lockFile, number, id, owner))
                            : locks.unlockRecord(file, number, id, owner);
    } else if (command == "write") {
        locks.lockTableWrite(lockFile, number, owner);
    } else if (command == "unwrite") {
        locks.unlockTableWrite(file, number, owner);
    } else if (command == "use" || command == "unuse") {
        words >> mode;
        command == "use" ? void(locks.lockTableUse(lockFile, number, owner, modeOf(mode)))
                         : locks.unlockTableUse(file, number, owner, modeOf(mode));
    } else if (command == "company" || command == "uncompany") {
        words >> mode;
        command == "company" ? void(locks.lockCompanyUse(lockFile, number, owner, modeOf(mode)))
                             : locks.unlockCompanyUse(file, number, owner, modeOf(mode));
    } else {
        return "error unknown command";
    }
    return "ok";
}

} // namespace

int main()
{
    const Owner holder;
    const OwnerId owner = holder.id();
    for (std::string line; std::getline(std::cin, line);) {
        try {
            std::cout << run(line, owner) << std::endl;
        } catch (const EDBEngineError& e) {
            std::cout << "error " << e.errorCode() << std::endl;
        }
    }
    return 0;
}
