#pragma once
// Thx43_dm: the users of the installation (user.db in the data root): Table1, listed by code and
// edited by the form, Table2, a second view to find existing codes, Table3 over comp.DB, and the
// rights manager that holds the current user's rights.
#include "kit/UserSecurityManager.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

namespace tamdesk::sysmgr {

class Thx43_dm : public QObject {
    Q_OBJECT
public:
    explicit Thx43_dm(db::Owner& owner);

    void open(const std::filesystem::path& dataRoot);
    void close();

    db::Database Database1;
    db::Dataset Table1{Database1};
    db::Dataset Table2{Database1};
    db::Dataset Table3{Database1};
    db::DataSource DataSource1{&Table1};
    kit::TUserSecurityManager UserSecurityManager1;
};

} // namespace tamdesk::sysmgr
