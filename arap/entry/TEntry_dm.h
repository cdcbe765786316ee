#pragma once
// TEntry_dm: the tables the sales or purchases entry reads while it is open: the clients (or
// suppliers) twice, the second view giving the terms of the due date, the chart of accounts and
// the control record of the company. The form keeps no record in edit: its amounts live in the form
// and the books are written by the posting at Accept.
#include "EntrySide.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace tamdesk::arap {

class TEntry_dm : public QObject {
public:
    TEntry_dm(db::Owner& owner, const EntrySide& side);

    void open(const std::filesystem::path& companyFolder);
    void close();
    bool isOpen() const { return Database1.isOpen(); }

    // The control record, read again from its first row.
    void readControl();
    int period() const;
    bool endOfYear() const;
    std::int64_t controlAccount() const;
    // The accounts the rows start with: the control account, then the eight distribution accounts.
    std::array<std::int64_t, 9> startAccounts() const;
    // The month name of a period; empty when the period has none.
    QString monthOf(int period);

    // The account's description, or nothing when the chart has no such account.
    std::optional<QString> accountDescription(std::int64_t account);

    // Moves both views to the client (supplier) of that exact code; false leaves them where they were.
    bool findParty(const QString& code);
    QString partyCode() const;
    QString partyField(const char* field) const;
    // The terms in days of the client the view stands on (0 on an empty table).
    int dueDays(const db::Dataset& view) const;

    const EntrySide& side;
    db::Database Database1;
    db::Dataset Party{Database1};  // cli or sup: the client the entry is for
    db::Dataset Party2{Database1}; // the same table: the terms of the due date
    db::Dataset Accounts{Database1}; // glm
    db::Dataset Control{Database1};  // ctrl
};

} // namespace tamdesk::arap
