#pragma once
// SideData: what every entry of a side (sales or purchases, cash receipts or disbursements) reads
// while it is open: the clients (or suppliers), the chart of accounts and the control record of the
// company, and the values the entries take from them. Each entry's data module adds its own tables.
#include "subledger/Side.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tamdesk::arap {

class SideData : public QObject {
public:
    bool isOpen() const { return Database1.isOpen(); }

    // The control record, read again from its first row.
    void readControl();
    int period() const;
    bool endOfYear() const;
    std::int64_t controlAccount() const;
    // The month name of a period; empty when the period has none.
    QString monthOf(int period);

    // The account's description, or nothing when the chart has no such account.
    std::optional<QString> accountDescription(std::int64_t account);

    // A field of the client (supplier) the table stands on; empty on an empty table.
    QString partyField(const char* field) const;

    db::Database Database1;          // the company
    db::Dataset Party{Database1};    // cli or sup
    db::Dataset Accounts{Database1}; // glm
    db::Dataset Control{Database1};  // ctrl

protected:
    // The data module `dataModuleName` of an entry of `side`.
    SideData(db::Owner& owner, subledger::Side side, const char* dataModuleName);

    // Points the company at `companyFolder`, opens the three tables and reads the control record.
    void openSideTables(const std::filesystem::path& companyFolder);
    // Closes them and the company.
    void closeSideTables();

private:
    const subledger::SideTables& tables_;
};

} // namespace tamdesk::arap
