#include "ToolsRight.h"

#include "kit/ModuleInstance.h"
#include "kit/UserSecurityManager.h"

#include "db/Database.h"
#include "db/Table.h"

namespace tamdesk::sysmgr {

namespace {
constexpr int SystemMenu = 3, EditGroup = 0, ParametersItem = 0;
}

bool mayMaintainTools(const kit::TLinkSection& link)
{
    if (link.Link_reserved8.empty())
        return false;
    try {
        kit::ModuleInstance context(link);
        context.applyEmptyContextFallback();
        db::Database root(context.owner(), context.dataRoot());
        root.open();
        const auto user = db::Table(root, "user").readByKey({db::Value(link.Link_reserved8)});
        if (!user)
            return false;
        kit::TUserSecurityManager rights;
        rights.setRights(user->values[size_t(db::Table(root, "user").fieldIndex("User_security"))].toBytes());
        return rights.HasRight(SystemMenu, EditGroup, ParametersItem);
    } catch (...) {
        return false;
    }
}

} // namespace tamdesk::sysmgr
