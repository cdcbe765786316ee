// A helper program of the creation tests: creates company 1 in the data root named by its arguments
// (on the data server that a third argument names) and stops for good at the step the first
// argument names, saying so on its output, so that the test can kill it there: "half-way" through
// copying the default data, or "in-place" once the whole company is in place and before its row.
#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    using namespace tamdesk::companydb;
    const std::string step = argc > 1 ? argv[1] : "";
    if ((argc != 3 && argc != 4) || (step != "half-way" && step != "in-place")) {
        std::cerr << "usage: " << argv[0] << " half-way|in-place DATAROOT [CONNINFO]\n";
        return 2;
    }
    useDataRootStorage(argv[2], argc == 4 ? argv[3] : "");
    createCompany(argv[2], {1, "Killed", FrenchLanguage, true}, [&step](CreationPhase phase, int percent) {
        const bool there = step == "half-way" ? phase == CreationPhase::CopyingData && percent >= 50
                                              : phase == CreationPhase::Registering;
        if (there) {
            std::cout << step << std::endl;
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    return 1;
}
