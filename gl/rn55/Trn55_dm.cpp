/*
 * Holds the company database for the chart report. open points it at a company folder through the
 * module instance, and close shuts it only when it is open.
 */
#include "Trn55_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn55_dm::Trn55_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn55_dm");
}

void Trn55_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
}

void Trn55_dm::close()
{
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
