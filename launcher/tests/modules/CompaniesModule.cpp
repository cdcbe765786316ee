// Stands in for the company maintenance: adds company 2 to the data root of the context.
#include "ModuleProbe.h"

#include "companydb/CompanyCreation.h"

int tamdesk::launcher::test::moduleAction(const kit::TLinkSection& link)
{
    companydb::createCompany(link.Link_data_dir, {2, "Added company", 10, false});
    return -1;
}
