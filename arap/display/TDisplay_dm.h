#pragma once
// TDisplay_dm: what a client (supplier) display reads: the clients, their rows as the detail of the
// client shown, and for clients the names of the price lists. Everything is read only.
#include "DisplayRules.h"
#include "DisplaySide.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <array>
#include <filesystem>
#include <functional>

namespace tamdesk::arap {

class TDisplay_dm : public QObject {
public:
    TDisplay_dm(db::Owner& owner, const DisplaySide& side);

    void open(const std::filesystem::path& companyFolder);
    void close();

    // Moves to the client of that code; false, and the first client, when there is none.
    bool showParty(const std::string& code);
    // The place of the client shown in the list's order (0 for the first).
    int partyPlace();

    CardFields currentCard() const;
    // Every client's card in code order, read by one query beside the list.
    void forEachCard(const std::function<void(const CardFields&)>& take);

    StatementRow currentStatementRow() const;
    // Every row of the client shown, in the statement's order, read by one query.
    void forEachStatementRow(const std::function<void(const StatementRow&)>& take);

    const DisplaySide& side;
    db::Database Database1;
    db::Dataset Table1{Database1}; // cli or sup
    db::Dataset Table2{Database1}; // car or cap, the rows of the client shown
    db::DataSource DataSource1{&Table1};
    db::DataSource DataSource2{&Table2};

private:
    std::string partyField(const char* suffix) const;
    std::string rowField(const char* suffix) const;
    // The card or statement row that `rows` (the table or a query of its fields) stands on.
    CardFields card(const db::Dataset& parties) const;
    StatementRow statementRow(const db::Dataset& rows) const;

    std::array<QString, 5> priceListNames_;
};

} // namespace tamdesk::arap
