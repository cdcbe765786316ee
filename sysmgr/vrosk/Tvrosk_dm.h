#pragma once
// Tvrosk_dm: the companies of the installation (comp.DB in the data root): tab1, the table the form
// edits, and Tab2, a second cursor used only to test whether a company number exists.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::sysmgr {

class Tvrosk_dm : public QObject {
    Q_OBJECT
public:
    Tvrosk_dm(db::Owner& owner, const std::filesystem::path& dataRoot);

    void open();
    void close();

    db::Database root;
    db::Dataset tab1{root};
    db::Dataset Tab2{root};
    db::DataSource DataSource1{&tab1};
};

} // namespace tamdesk::sysmgr
