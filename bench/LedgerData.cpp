/*
 * Defines the gla ledger-lines and glm chart-of-accounts tables and produces their rows from the
 * row number alone, so every generated ledger holds identical data. generateLedger creates the
 * database and both tables, inserts the AccountCount accounts, then writes the ledger lines in
 * committed batches.
 */
#include "LedgerData.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tamdesk::bench {

using namespace tamdesk::db;

TableDef ledgerLinesDef()
{
    TableDef def;
    def.name = "gla";
    // ledgerLine returns its values in this field order; Gla_seq receives an explicit n + 1
    // although it is AutoInc.
    def.fields = {{"Gla_accnt", FieldType::Integer},     {"Gla_period", FieldType::Integer},
                  {"Gla_jrnl", FieldType::Integer},      {"Gla_date", FieldType::Date},
                  {"Gla_reference", FieldType::String, 20}, {"Gla_amount", FieldType::Money},
                  {"Gla_type", FieldType::String, 1},    {"Gla_seq", FieldType::AutoInc},
                  {"Gla_desc", FieldType::Memo, 200}};
    def.primaryKey = {"Gla_seq"};
    def.indexes = {{"Gla_accnt", {"Gla_accnt"}},
                   {"accntperiod", {"Gla_accnt", "Gla_period"}},
                   {"Gla_jrnl", {"Gla_jrnl"}}};
    return def;
}

TableDef accountsDef()
{
    TableDef def;
    def.name = "glm";
    def.fields = {{"Glm_account", FieldType::Integer, 0, true},
                  {"Glm_description", FieldType::String, 60},
                  {"Glm_type", FieldType::String, 15},
                  {"Glm_summarize", FieldType::String, 1}};
    // Adds 42 money columns, Glm_current1 to Glm_ly14, which accountRow fills in the same order
    // after its four leading values.
    for (const char* set : {"Glm_current", "Glm_budget", "Glm_ly"})
        for (int period = 1; period <= 14; ++period)
            def.fields.push_back({set + std::to_string(period), FieldType::Money});
    def.primaryKey = {"Glm_account"};
    def.indexes = {{"glmdesc", {"Glm_description"}, true}};
    return def;
}

std::vector<Value> ledgerLine(std::int64_t n)
{
    // Amounts run from -1'000'000 to 999'999 cents. For n = 1, 7907 - 1'000'000 = -992'093, which
    // gives a credit line.
    const std::int64_t cents = (n * 7907) % 2'000'000 - 1'000'000;
    char reference[24];
    // Ten consecutive lines share one reference: n = 0 to 9 all give R0000000.
    std::snprintf(reference, sizeof reference, "R%07lld", static_cast<long long>(n / 10));
    // The account is 1000 to 5990 in steps of 10, matching accountRow's 1000 + n * 10 for n under
    // AccountCount, so every line points at an existing account.
    return {1000 + (n * 7919) % AccountCount * 10,
            1 + n % 13,
            1 + (n * 31) % JournalCount,
            Date(2026, int(1 + n % 12), int(1 + n % 28)),
            std::string(reference),
            Money::fromRaw(cents * 100),
            cents >= 0 ? "D" : "C",
            n + 1,
            "Ledger line " + std::to_string(n)};
}

std::vector<Value> accountRow(int n)
{
    static const char* types[] = {"Assets", "Liabilities", "Capital", "Revenue", "Expenses"};
    std::vector<Value> row = {1000 + n * 10, "Account " + std::to_string(1000 + n * 10), types[n % 5], "N"};
    for (int column = 0; column < 42; ++column)
        row.push_back(Money::fromRaw(std::int64_t(n) * 10'000 + column));
    return row;
}

void generateLedger(const std::filesystem::path& folder, std::int64_t lines)
{
    Database::create(folder);
    Owner owner;
    Database db(owner, folder);
    db.open();
    db.catalogue().create(ledgerLinesDef());
    db.catalogue().create(accountsDef());
    Table accounts(db, "glm");
    Table ledger(db, "gla");
    for (int n = 0; n < AccountCount; ++n)
        accounts.insert(accountRow(n));
    // Batches keep the write-ahead log small.
    constexpr std::int64_t batch = 100'000;
    // For 250'000 lines the batches are 0 to 99'999, 100'000 to 199'999 and 200'000 to 249'999,
    // the last cut short by std::min.
    for (std::int64_t first = 0; first < lines; first += batch) {
        Transaction t(db);
        for (std::int64_t n = first; n < std::min(lines, first + batch); ++n)
            ledger.insert(ledgerLine(n));
        t.commit();
    }
}

} // namespace tamdesk::bench
