// A second workstation for the kit's two-process tests:
//   kit_record_holder FOLDER TABLE KEY FIELD VALUE
// puts the record with that key in edit and sets the field, says "editing", and posts when it reads
// "post" ("posted"); then it waits for the end of its input. When the test run keeps its data roots
// on the test server (TAMDESK_TEST_STORAGE=server), the folder's data root is on the server that
// TAMDESK_TEST_PG names.
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Storage.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace tamdesk::db;
    if (argc != 6)
        return 2;
    const char* storage = std::getenv("TAMDESK_TEST_STORAGE");
    const char* server = std::getenv("TAMDESK_TEST_PG");
    if (storage && std::string(storage) == "server" && server) {
        // A company folder is its data root's name followed by the company's number.
        const std::filesystem::path folder(argv[1]);
        std::string root = folder.filename().string();
        root.erase(root.find_last_not_of("0123456789") + 1);
        useServer(folder.parent_path() / root, server);
    }
    Owner owner;
    Database database(owner, argv[1]);
    database.open();
    Dataset table(database);
    table.setTableName(argv[2]);
    table.open();
    if (!table.findKey({Value(std::string(argv[3]))}))
        return 3;
    table.edit();
    table.field(argv[4]).setAsText(argv[5]);
    std::cout << "editing" << std::endl;
    std::string line;
    while (std::getline(std::cin, line))
        if (line == "post") {
            table.post();
            std::cout << "posted" << std::endl;
        }
    return 0;
}
