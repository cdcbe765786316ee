#pragma once
// Tplenik_dm: the launcher's Tools-menu table apps.DB in the data root, in stored order.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QStringList>

namespace tamdesk::sysmgr {

class Tplenik_dm : public QObject {
    Q_OBJECT
public:
    explicit Tplenik_dm(db::Owner& owner);

    void open(const std::filesystem::path& dataRoot);
    void close();

    // The names of the data module's components (the program-name trial of a post avoids them).
    QStringList componentNames() const;

    db::Database Database1;
    db::Dataset Table1{Database1};
    db::DataSource DataSource1{&Table1};
};

} // namespace tamdesk::sysmgr
