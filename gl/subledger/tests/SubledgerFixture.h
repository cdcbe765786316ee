#pragma once
// What the subledger posting tests share: company 1 with the clients ABC (Acme Ltd, salesrep REP1)
// and AB, and the supplier NORTH, who owe and are owed nothing until a test lays out their open
// rows; the client and supplier rows and figures read back, everything a posting may change, and
// values read by the data server itself.
#include "LedgerFixture.h"
#include "ServerProbe.h"

#include "ledger/PostingWriter.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tamdesk::subledger::test {

using gl::test::money;
using tamdesk::test::RowValues;

inline constexpr std::int64_t Bank = 1010, Receivables = 1200, Payables = 2100, Sales = 4000, Purchases = 5010;

class SubledgerFixture : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        insertRow(company(), "cli",
                  {{"Cli_code", "ABC"},
                   {"Cli_name", "Acme Ltd"},
                   {"Cli_salesrep", "REP1"},
                   {"Cli_last_sale", money("50.00")},
                   {"Cli_sales_mth", money("200.00")},
                   {"Cli_sales_ytd", money("3000.00")}});
        insertRow(company(), "cli", {{"Cli_code", "AB"}, {"Cli_name", "Abbott Inc"}});
        insertRow(company(), "sup",
                  {{"Sup_code", "NORTH"},
                   {"Sup_name", "North Supply"},
                   {"Sup_last_purch", money("25.00")},
                   {"Sup_purch_mth", money("25.00")},
                   {"Sup_purch_ytd", money("25.00")}});
    }
    void TearDown() override { ledger::setAfterWriteHook({}); }

    // Runs `rule` on the company's books, on the server through the connection the fixture keeps
    // open (a workstation keeps its company open; a session of its own per call costs a backend
    // and its cold caches).
    template <class Rule>
    auto withBooks(Rule rule)
    {
        return useDatabaseFor(company(), rule);
    }

    RowValues partyRow(const char* table, const char* codeField, const char* code) const
    {
        for (const auto& row : this->table(table))
            if (row.at(codeField).toText() == code)
                return row;
        ADD_FAILURE() << "no " << code << " in " << table;
        return {};
    }
    RowValues client(const char* code) const { return partyRow("cli", "Cli_code", code); }
    RowValues supplier(const char* code) const { return partyRow("sup", "Sup_code", code); }
    db::Money figure(const RowValues& row, const char* field) const { return row.at(field).toMoney(); }
    db::Money period1(std::int64_t number) const { return account(number).at("Glm_current1").toMoney(); }

    // Everything a posting may change.
    std::map<std::string, std::vector<RowValues>> everything() const
    {
        auto tables = books();
        for (const char* name : {"car", "cap", "cli", "sup"})
            tables[name] = table(name);
        return tables;
    }

    // A field of a table as the data server holds it, in the rows whose key field holds `key` (in
    // any order), read by the server itself (amounts in ten-thousandths); nothing to read when the
    // company is in a folder of files.
    void expectOnServer(const char* table, const char* field, const char* keyField, const char* key,
                        std::vector<std::string> expected)
    {
        if (!onServer())
            return;
        auto stored = companydb::test::serverValues(company().filename().string(), table, field, keyField, key);
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected) << table << '.' << field;
    }
};

} // namespace tamdesk::subledger::test
