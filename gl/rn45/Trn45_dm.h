#pragma once
// Trn45_dm: the tables the general journal posting holds while it is open: the control record
// (Table3) and the journal tables, opened exclusively so that no entry module can change them
// meanwhile and the posting cannot start while one has them open: Table1 the headers of the
// current period, Table2 the lines. The books themselves are written by the posting engine.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::gl {

class Trn45_dm : public QObject {
public:
    explicit Trn45_dm(db::Owner& owner);

    // Opens the control record, then the journal tables exclusively (TableInExclusiveUse or
    // TableLocked when another workstation has them open).
    void open(const std::filesystem::path& companyFolder);
    void close();
    bool journalOpen() const { return Table1.isOpen() && Table2.isOpen(); }

    db::Database Database1;
    db::Dataset Table3{Database1}; // ctrl.DB
    db::Dataset Table1{Database1}; // jglh.DB, exclusive
    db::Dataset Table2{Database1}; // jgld.DB, exclusive
    db::DataSource DataSource3{&Table3};
};

} // namespace tamdesk::gl
