/*
 * Holds the company database for the tax report. open points it at a company folder through the
 * module instance, and close shuts it only when it is open.
 */
#include "Trn56_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn56_dm::Trn56_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn56_dm");
}

void Trn56_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
}

void Trn56_dm::close()
{
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::gl
