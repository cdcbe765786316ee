#pragma once
// Thx42_dm: what the parameters form edits, read once at activation and kept in memory: the
// company's control record (ctrl.DB), its period names (Periods.db) and cheque words (ctrl1.DB),
// made when missing, and the company's row of comp.DB in the data root. No record is held in edit
// while the form is open.
#include "kit/core/ChangedFields.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace tamdesk::sysmgr {

using kitcore::FieldConflict;
using kitcore::RecordEdit;

class Thx42_dm : public QObject {
public:
    explicit Thx42_dm(db::Owner& owner);

    // Binds qxctrldata to the company folder and CompDBhx42 to the data root, makes Periods.db
    // (from its template, filled with the month names of `language`) and ctrl1.DB when missing,
    // and reads every record. The period names are typed into a work table of this instance
    // (periodRows), read back at Accept.
    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int company,
              int language, int session);
    void close();

    bool accountExists(int account);

    // Every record the form edits, the company's first.
    std::vector<RecordEdit*> records();

    // The month names that fill a new Periods.db, period 13 without a name.
    static QStringList periodNames(int language);

    db::Database qxctrldata;
    db::Database CompDBhx42;
    RecordEdit ctrl;
    RecordEdit ctrl1;
    std::vector<RecordEdit> periods;
    RecordEdit comp;
    db::Dataset periodRows{qxctrldata};
    db::DataSource periodSource{&periodRows};

private:
    void makePeriods(int language);
    void fillPeriods(int language);
    void makeCtrl1();
    void fillPeriodWork(int session);
    void readFirst(RecordEdit& record, db::Database& database, const char* table);
};

} // namespace tamdesk::sysmgr
