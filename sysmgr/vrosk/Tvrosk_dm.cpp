/*
 * Opens the data root before both comp cursors and closes the cursors before the root, which is
 * closed only when open.
 */
#include "Tvrosk_dm.h"

namespace tamdesk::sysmgr {

Tvrosk_dm::Tvrosk_dm(db::Owner& owner, const std::filesystem::path& dataRoot) : root(owner, dataRoot)
{
    setObjectName("Tvrosk_dm");
    tab1.setTableName("comp");
    Tab2.setTableName("comp");
}

void Tvrosk_dm::open()
{
    root.open();
    tab1.open();
    Tab2.open();
}

void Tvrosk_dm::close()
{
    tab1.close();
    Tab2.close();
    if (root.isOpen())
        root.close();
}

} // namespace tamdesk::sysmgr
