/*
 * Holds the one database of the data root: open points it at a folder through the module kit, and
 * close shuts it only if it is open.
 */
#include "Thx46_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::sysmgr {

Thx46_dm::Thx46_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Thx46_dm");
}

void Thx46_dm::open(const std::filesystem::path& dataRoot)
{
    kit::ModuleInstance::pointAt(Database1, dataRoot);
}

void Thx46_dm::close()
{
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::sysmgr
