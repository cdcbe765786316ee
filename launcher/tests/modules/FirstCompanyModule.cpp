// Stands in for the first-company module: creates company 1 in the data root of the context.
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
    try {
        tamdesk::companydb::createCompany(link.Link_data_dir, {1, "First company", link.Link_language, false});
    } catch (...) {
        return 0;
    }
    return -1;
}
