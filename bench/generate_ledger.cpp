// Writes a database folder with a ledger-lines table (gla) of N rows and its chart of accounts
// (glm): generate_ledger FOLDER [N], N 1,000,000 by default. The folder must not hold a database.
#include "LedgerData.h"

#include "core/Error.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: generate_ledger FOLDER [ROWS]\n";
        return 2;
    }
    try {
        const std::int64_t rows = argc == 3 ? std::stoll(argv[2]) : 1'000'000;
        tamdesk::bench::generateLedger(argv[1], rows);
        std::cout << rows << " ledger lines written to " << argv[1] << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
