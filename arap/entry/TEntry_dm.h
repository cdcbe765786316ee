#pragma once
// TEntry_dm: the tables the sales or purchases entry reads while it is open: the side's own
// (SideData: the clients or suppliers, the chart of accounts, the control record of the company)
// and a second view of the clients that gives the terms of the due date. The form keeps no record in
// edit: its amounts live in the form and the books are written by the posting at Accept.
#include "EntrySide.h"
#include "SideData.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace tamdesk::arap {

class TEntry_dm : public SideData {
public:
    TEntry_dm(db::Owner& owner, const EntrySide& side);

    void open(const std::filesystem::path& companyFolder);
    void close();

    // The accounts the rows start with: the control account, then the eight distribution accounts.
    std::array<std::int64_t, 9> startAccounts() const;

    // Moves both views to the client (supplier) of that exact code; false leaves them where they were.
    bool findParty(const QString& code);
    QString partyCode() const;
    // The terms in days of the client the view stands on (0 on an empty table).
    int dueDays(const db::Dataset& view) const;

    const EntrySide& side;
    db::Dataset Party2{Database1}; // the same table as Party: the terms of the due date
};

} // namespace tamdesk::arap
