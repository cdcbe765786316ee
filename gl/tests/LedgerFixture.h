#pragma once
// What the general ledger's module tests share: company 1 of a data root made by the installer
// tool (its default chart of accounts, control record and periods), journal entries and control
// fields written straight into its tables, whole tables read back for comparison, and a second
// process (the ledger peer) that holds the company's tables or posts as another workstation would.
#include "JournalEntry.h"
#include "ModuleFixture.h"
#include "PeerProcess.h"

#include <memory>

namespace tamdesk::gl::test {

using tamdesk::test::RowValues;

class LedgerPeer;

class LedgerFixture : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override;

    std::filesystem::path company() const { return companyFolder(1); }
    // Sets fields of the row of `table` in `folder` whose `keyField` is `key`.
    static void setRow(const std::filesystem::path& folder, const std::string& table, const char* keyField,
                       const db::Value& key, const RowValues& fields);
    // Sets fields of the control record.
    void setControl(const RowValues& fields);
    // Adds to the period columns and opening balance of an account (index 0 to 12: periods 1 to
    // 13, 13: opening).
    void setAccount(std::int64_t account, const RowValues& fields);
    // Lays out a balanced batch of general journal lines of `period` (0 to 13) as a posting leaves
    // it: each line, and its amount added to its account's column of the period.
    void layOutLines(int period, const std::vector<std::pair<std::int64_t, db::Money>>& lines);
    // Lays out an open row of a client ("car") or a supplier ("cap") as the postings would have left
    // it: the row, its amount added to the party's balance and, in the opening column, to the
    // control account of the control record against opening capital (OpeningCapital).
    void layOutOpenRow(const std::string& rowsTable, const RowValues& row);
    // Writes a journal entry's header and its lines.
    void insertEntry(const JournalEntry& entry);
    std::vector<RowValues> table(const std::string& name) const { return rows(company(), name); }
    RowValues account(std::int64_t number) const;
    // The tables a posting or a year end may change, as they now stand.
    std::map<std::string, std::vector<RowValues>> books() const;
};

// Another workstation: the ledger peer program with the given arguments (its first is the mode:
// "hold FOLDER TABLE...", "edit FOLDER TABLE KEY", "post-and-die FOLDER LANGUAGE [WHEN]"). For
// hold and edit, ready() waits until the tables are held; the peer lets go when it is destroyed.
class LedgerPeer : public tamdesk::test::PeerProcess {
public:
    explicit LedgerPeer(const QStringList& arguments);
    ~LedgerPeer() { letGo(10000); }
};

db::Money money(const char* text);

// The default chart's capital account, against which laid-out opening rows open.
inline constexpr std::int64_t OpeningCapital = 3000;

} // namespace tamdesk::gl::test
