// Stands in for the company maintenance: adds company 2 to the data root of the context.
#include "ModuleProbe.h"

#include "companydb/CompanyCreation.h"

using tamdesk::launcher::test::ModuleProbe;

namespace {
ModuleProbe probe;
}

extern "C" const ModuleProbe& LauncherProbe()
{
    return probe;
}

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    probe.received = link;
    ++probe.calls;
    tamdesk::companydb::createCompany(link.Link_data_dir, {2, "Added company", 10, false});
    return -1;
}
