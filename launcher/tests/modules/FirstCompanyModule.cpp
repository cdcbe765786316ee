// Stands in for the first-company module: creates company 1 in the data root of the context.
#include "ModuleProbe.h"

#include "companydb/CompanyCreation.h"

int tamdesk::launcher::test::moduleAction(const kit::TLinkSection& link)
{
    try {
        companydb::createCompany(link.Link_data_dir, {1, "First company", link.Link_language, false});
    } catch (...) {
        return 0;
    }
    return -1;
}
