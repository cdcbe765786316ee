// A helper program of the creation tests: creates company 1 in the data root named by its argument
// (on the data server that a second argument names) and stops for good half-way through copying
// the default data, saying so on its output, so that the test can kill it there.
#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    using namespace tamdesk::companydb;
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATAROOT [CONNINFO]\n";
        return 2;
    }
    useDataRootStorage(argv[1], argc == 3 ? argv[2] : "");
    createCompany(argv[1], {1, "Killed", FrenchLanguage, true}, [](CreationPhase phase, int percent) {
        if (phase == CreationPhase::CopyingData && percent >= 50) {
            std::cout << "half-way" << std::endl;
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    return 1;
}
