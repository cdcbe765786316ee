#pragma once
// Trn43_dm: the general journal entries of the ledger's current period. Table1 holds the headers of
// jglh.DB, Table2 the saved lines of jgld.DB; the lines of the entry shown are edited in the work
// table jgldtmp + session (WorkTable), private to this module instance, and written back to jgld.DB
// only when the entry is saved, with the header, in one transaction. Table3 (glm.DB) checks and
// names accounts, Table4 is the control record, Table5 a second view of the headers for the
// duplicate check, Periods names the period's month.
#include "EntryRules.h"

#include "kit/core/LinesWorkTable.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::gl {

// An account that is not in the chart, refused when it is typed into a line.
class EInvalidAccount : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Trn43_dm : public QObject {
public:
    explicit Trn43_dm(db::Owner& owner);

    // Opens the company's tables and makes this instance's work table.
    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session);
    void close();

    int glPeriod() const { return glPeriod_; }
    // "<period> : <month>" of the current period.
    QString periodText();

    // The work table refilled with the saved lines of the current header (empty for a new one).
    void showEntryLines();
    std::vector<JournalLine> workLines();
    // The work table's current line.
    JournalLine currentLine() const;
    // A blank line at the end of the work table, posted, and the table on it; the last line when it
    // is blank already.
    void appendBlankLine();
    // `account` into the current line, posted (the account check and the line's check run).
    void storeAccount(std::int64_t account);
    // The header totals made from the work table (the header is being edited or inserted).
    void updateTotals();
    // Whether another header of the current one's period, reference and date exists.
    bool isDuplicate();

    // Writes the work table's lines and the header in one transaction (kitcore::writeWithLines,
    // waiting for the locks as `wait` says); nothing when it fails.
    void saveEntry(kitcore::LockWait& wait);
    // Deletes the current header and its lines in one transaction, the same way.
    void deleteEntry(kitcore::LockWait& wait);

    db::Database Database1;
    db::Dataset Table1{Database1};    // jglh.DB, headers of the current period
    db::Dataset Table2{Database1};    // jgld.DB, the saved lines, in use while the form is open
    db::Dataset WorkTable{Database1}; // jgldtmp + session, the lines being edited
    db::Dataset Table3{Database1};    // glm.DB
    db::Dataset Table4{Database1};    // ctrl.DB
    db::Dataset Table5{Database1};    // jglh.DB, duplicate check
    db::Dataset Periods{Database1};   // Periods.db
    db::DataSource DataSource1{&Table1};
    db::DataSource DataSource2{&WorkTable};

private:
    void createJournalTablesIfMissing(const std::filesystem::path& dataRoot);
    std::vector<db::Value> headerKey() const;
    // Saves or deletes the current header with its lines: `write` writes the header (or deletes
    // it), and the new lines when there are any.
    void writeEntry(kitcore::LockWait& wait, const std::function<void()>& write);
    void accountCheck(const db::Value& account);
    void describeAccount();

    kitcore::LinesWorkTable work_{WorkTable, "jgld"};
    int glPeriod_ = 0;
};

} // namespace tamdesk::gl
