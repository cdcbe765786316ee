// The books check that ends every test given a company: sound books pass, and each invariant
// broken alone is named.
#include "BooksCheck.h"
#include "LedgerCompany.h"

#include "TableRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace tamdesk::ledger::test {
namespace {

using Row = std::map<std::string, db::Value>;

// Sets a field of the row of `table` whose key is `key`, its record locked as any writer's.
void setField(db::Database& books, const char* table, const std::vector<db::Value>& key, const char* field,
              const db::Value& value)
{
    // Opens the table on the given books, so the row is found and written in the same database the
    // caller checks afterwards.
    db::Table rows(books, table);
    // Looks the row up by its key values, for example {"C1"} for a client or {1200} for an
    // account, not by its row identity.
    const auto id = rows.idByKey(key);
    // ASSERT_TRUE in a void helper only returns from setField, so the caller's case carries on;
    // the table name in the message shows which look-up found no row.
    ASSERT_TRUE(id) << table;
    // The lock lives until setField returns, so it covers the update below the way a writer's lock
    // would.
    const auto lock = books.lockRecord(table, *id);
    // Only the named field changes; the row's other fields keep what they held.
    rows.update(*id, {{rows.fieldIndex(field), value}});
}

// A sale of 100.00 to client C1 and a cheque 501 of 40.00 to supplier S1, as the postings leave them
// (the default control record: receivables 1200, payables 2100, bank 1010).
void soundBooks(db::Database& books)
{
    // Every line of the sound books has this one date, so each journal and reference forms a
    // single batch; the fault texts name batches by journal, period, date and reference.
    const db::Date day(2026, 3, 14);
    // Each call adds one line in period 3; the amount is given as text and turned into money.
    const auto line = [&](std::int64_t account, int journal, const char* reference, const char* amount) {
        tamdesk::test::insertRow(books, "gla",
                                 Row{{"Gla_accnt", account}, {"Gla_period", 3}, {"Gla_jrnl", journal},
                                     {"Gla_date", day}, {"Gla_reference", reference}, {"Gla_amount", money(amount)}});
    };
    // Journal 1, reference S1, is the sale: 100.00 to receivables and -100.00 to revenue, so its
    // batch sums to zero.
    line(1200, 1, "S1", "100.00");
    line(4000, 1, "S1", "-100.00");
    // Journal 4, reference 501, is the cheque: 40.00 to payables and -40.00 to the bank, also
    // summing to zero.
    line(2100, 4, "501", "40.00");
    line(1010, 4, "501", "-40.00");
    // Each account's period-3 column is set to the sum of its lines above, so no account reads
    // "holds X but its lines add up to Y".
    for (const auto& [account, amount] : {std::pair{1200, "100.00"}, std::pair{4000, "-100.00"},
                                          std::pair{2100, "40.00"}, std::pair{1010, "-40.00"}})
        setField(books, "glm", {std::int64_t{account}}, "Glm_current3", money(amount));
    // The supplier was owed 40.00 from last year, against retained earnings.
    for (const auto& [account, amount] : {std::pair{2100, "-40.00"}, std::pair{3100, "40.00"}})
        setField(books, "glm", {std::int64_t{account}}, "Glm_current14", money(amount));
    // The client's balance of 100.00 equals the sum of its one car row, the sale's invoice S1.
    tamdesk::test::insertRow(books, "cli", Row{{"Cli_code", "C1"}, {"Cli_current_bal", money("100.00")}});
    tamdesk::test::insertRow(books, "car",
                             Row{{"Car_client", "C1"}, {"Car_invoice", "S1"}, {"Car_date", day}, {"Car_type", "1"},
                                 {"Car_amount", money("100.00")}});
    // The supplier's balance is 0: its purchase of 40.00 and payment of -40.00 in cap cancel.
    tamdesk::test::insertRow(books, "sup", Row{{"Sup_code", "S1"}, {"Sup_current_bal", money("0")}});
    tamdesk::test::insertRow(books, "cap",
                             Row{{"Cap_supplier", "S1"}, {"Cap_invoice", "P1"}, {"Cap_date", day}, {"Cap_type", "1"},
                                 {"Cap_amount", money("40.00")}});
    // Cap_ref 501 ties this payment to cheque 501's ledger lines and to its bank item, which keeps
    // the cheque checks satisfied.
    tamdesk::test::insertRow(books, "cap",
                             Row{{"Cap_supplier", "S1"}, {"Cap_invoice", "P1"}, {"Cap_ref", "501"}, {"Cap_date", day},
                                 {"Cap_type", "2"}, {"Cap_amount", money("-40.00")}});
    // The bank item of -40.00 equals cheque 501's bank line on 1010, so bank lines and bank items
    // agree.
    tamdesk::test::insertRow(books, "concil",
                             Row{{"Concil_type", 2}, {"Concil_reference", "501"}, {"Concil_fou_cli_emp", "S1"},
                                 {"Concil_date", day}, {"Concil_montant", money("-40.00")}});
}

// Every case starts from its own fresh company with the sound books, so each break is seen alone.
TEST(BooksCheck, SoundBooksPassAndEachBrokenInvariantIsNamed)
{
    // what labels the case in failures, breakIt changes the sound books, and faults lists the
    // exact texts expected, in order; an empty list means no fault.
    const struct {
        const char* what;
        std::function<void(db::Database&)> breakIt;
        std::vector<std::string> faults;
    } cases[] = {
        {"sound books", [](db::Database&) {}, {}},
        {"a client's balance off its rows",
         [](db::Database& books) { setField(books, "cli", {std::string("C1")}, "Cli_current_bal", money("90.00")); },
         {"cli 'C1' has a balance of 90.0000 but its rows in car add up to 100.0000"}},
        {"an advance without its open row: the supplier's balance and the control account off the rows",
         [](db::Database& books) {
             // The balance alone would name only the supplier; the column and line changes below
             // keep every column equal to its lines, so the other fault is the control account's.
             setField(books, "sup", {std::string("S1")}, "Sup_current_bal", money("-200.00"));
             setField(books, "glm", {std::int64_t{2100}}, "Glm_current4", money("200.00"));
             setField(books, "glm", {std::int64_t{1010}}, "Glm_current4", money("-200.00"));
             // Period-4 lines of 200.00 and -200.00 match the columns just set, keeping each
             // column equal to its lines.
             for (const auto& [account, amount] : {std::pair{2100, "200.00"}, std::pair{1010, "-200.00"}})
                 tamdesk::test::insertRow(books, "gla",
                                          Row{{"Gla_accnt", account}, {"Gla_period", 4}, {"Gla_jrnl", 4},
                                              {"Gla_reference", "502"}, {"Gla_amount", money(amount)}});
             // A bank item of -200.00 for cheque 502 matches its bank line, so no cheque fault
             // appears beside the two expected.
             tamdesk::test::insertRow(books, "concil",
                                      Row{{"Concil_type", 2}, {"Concil_reference", "502"},
                                          {"Concil_montant", money("-200.00")}});
         },
         {"sup 'S1' has a balance of -200.0000 but its rows in cap add up to 0.0000",
          "the payables control account 2100 moved 200.0000 but its rows account for 0.0000"}},
        {"a line that unbalances its batch and its column",
         [](db::Database& books) {
             // An extra -0.01 on 4000 in the sale's batch unbalances the batch by -0.01 and leaves
             // the column of -100.00 short of its lines' -100.01.
             tamdesk::test::insertRow(books, "gla",
                                      Row{{"Gla_accnt", 4000}, {"Gla_period", 3}, {"Gla_jrnl", 1},
                                          {"Gla_date", db::Date(2026, 3, 14)}, {"Gla_reference", "S1"},
                                          {"Gla_amount", money("-0.01")}});
         },
         {"the lines of journal 1, period 3, date 2026-03-14, reference 'S1' add up to -0.0100",
          "account 4000 holds -100.0000 in period 3 but its lines add up to -100.0100"}},
        {"an opening balance against nothing",
         [](db::Database& books) { setField(books, "glm", {std::int64_t{3100}}, "Glm_current14", money("0")); },
         {"the opening columns beyond their period-0 lines add up to -40.0000"}},
        {"a negative cheque's bank line without its bank item",
         [](db::Database& books) {
             // Cheque 503 is negative: payables -30.00 and bank +30.00, with each period-5 column
             // kept equal to its line.
             for (const auto& [account, amount] : {std::pair{2100, "-30.00"}, std::pair{1010, "30.00"}}) {
                 tamdesk::test::insertRow(books, "gla",
                                          Row{{"Gla_accnt", account}, {"Gla_period", 5}, {"Gla_jrnl", 4},
                                              {"Gla_reference", "503"}, {"Gla_amount", money(amount)}});
                 setField(books, "glm", {std::int64_t{account}}, "Glm_current5", money(amount));
             }
             // A payment of +30.00 on invoice P2, which has no purchase row, is the second
             // expected fault.
             tamdesk::test::insertRow(books, "cap",
                                      Row{{"Cap_supplier", "S1"}, {"Cap_invoice", "P2"}, {"Cap_ref", "503"},
                                          {"Cap_type", "2"}, {"Cap_amount", money("30.00")}});
             // The supplier's cap rows now add up to 40 - 40 + 30 = 30, so this balance leaves no
             // balance fault.
             setField(books, "sup", {std::string("S1")}, "Sup_current_bal", money("30.00"));
         },
         {"cheque '503' has bank lines of 30.0000 but bank items of 0.0000",
          "supplier 'S1' has a payment '503' of 30.0000 on invoice 'P2', which has no purchase row and is no cheque's "
          "advance"}},
        {"a bank item of no posted cheque",
         [](db::Database& books) {
             // A bank item for cheque 504, which has no ledger lines at all, so bank lines of 0
             // meet items of -5.00.
             tamdesk::test::insertRow(books, "concil",
                                      Row{{"Concil_type", 2}, {"Concil_reference", "504"},
                                          {"Concil_montant", money("-5.00")}});
         },
         {"cheque '504' has bank lines of 0.0000 but bank items of -5.0000"}},
        {"payments on an invoice the books do not hold",
         [](db::Database& books) {
             // The two payments sum to zero, so the supplier's balance still matches its rows;
             // only the unknown invoice Z9 is named, once per payment.
             for (const auto& [reference, amount] : {std::pair{"505", "-10.00"}, std::pair{"506", "10.00"}})
                 tamdesk::test::insertRow(books, "cap",
                                          Row{{"Cap_supplier", "S1"}, {"Cap_invoice", "Z9"}, {"Cap_ref", reference},
                                              {"Cap_date", db::Date(2026, 3, 14)}, {"Cap_type", "2"},
                                              {"Cap_amount", money(amount)}});
         },
         {"supplier 'S1' has a payment '505' of -10.0000 on invoice 'Z9', which has no purchase row and is no "
          "cheque's advance",
          "supplier 'S1' has a payment '506' of 10.0000 on invoice 'Z9', which has no purchase row and is no "
          "cheque's advance"}},
        {"a supplier paid in full while its advance stayed open",
         [](db::Database& books) {
             // A purchase of 300.00, an advance of 200.00 (cheque 90), then cheque 507 of 300.00.
             std::map<std::int64_t, db::Money> moved;
             // Each line also adds to moved, so the period-6 columns can be set to exactly what
             // the lines sum to.
             const auto line = [&](std::int64_t account, const char* reference, const char* amount) {
                 tamdesk::test::insertRow(books, "gla",
                                          Row{{"Gla_accnt", account}, {"Gla_period", 6}, {"Gla_jrnl", 4},
                                              {"Gla_date", db::Date(2026, 6, 1)}, {"Gla_reference", reference},
                                              {"Gla_amount", money(amount)}});
                 moved[account] += money(amount);
             };
             // The purchase Q1 of 300.00: payables -300.00, expense 5010 +300.00.
             line(2100, "Q1", "-300.00");
             line(5010, "Q1", "300.00");
             // Cheque 90 (the advance) and cheque 507 each get a payables line, a bank line of the
             // opposite sign and a matching bank item.
             for (const auto& [reference, amount] : {std::pair{"90", "200.00"}, std::pair{"507", "300.00"}}) {
                 line(2100, reference, amount);
                 line(1010, reference, (std::string("-") + amount).c_str());
                 tamdesk::test::insertRow(books, "concil",
                                          Row{{"Concil_type", 2}, {"Concil_reference", reference},
                                              {"Concil_montant", -money(amount)}});
             }
             // moved holds 2100: -300 + 200 + 300 = 200, 5010: 300 and 1010: -500, each written to
             // its account's period-6 column.
             for (const auto& [account, amount] : moved)
                 setField(books, "glm", {account}, "Glm_current6", amount);
             // Q1 is bought for 300.00, an advance of -200.00 stands on its own invoice "90", and
             // cheque 507 pays all 300.00 of Q1.
             const struct {
                 const char* invoice;
                 const char* reference;
                 db::Date date;
                 const char* type;
                 const char* amount;
             } rows[] = {{"Q1", "", db::Date(2026, 5, 1), "1", "300.00"},
                         {"90", "90", db::Date(2026, 5, 10), "2", "-200.00"},
                         {"Q1", "507", db::Date(2026, 6, 1), "2", "-300.00"}};
             for (const auto& row : rows)
                 tamdesk::test::insertRow(books, "cap",
                                          Row{{"Cap_supplier", "S1"}, {"Cap_invoice", row.invoice},
                                              {"Cap_ref", row.reference}, {"Cap_date", row.date},
                                              {"Cap_type", row.type}, {"Cap_amount", money(row.amount)}});
             // The balance equals the cap rows, 40 - 40 + 300 - 200 - 300 = -200, so only the
             // overpayment is named: Q1's 300 less the open 200 advance leaves 100 owed.
             setField(books, "sup", {std::string("S1")}, "Sup_current_bal", money("-200.00"));
         },
         {"supplier 'S1' was paid 300.0000 on its invoices by '507' of 2026-06-01 but owed 100.0000, its credits "
          "taken"}},
        {"a cheque paying out of a bank account without bank items",
         [](db::Database& books) {
             // The cheque takes 100.00 out of account 1030 rather than 1010; the books hold no
             // bank items for that account, nor one for cheque 508.
             for (const auto& [account, amount] : {std::pair{5010, "100.00"}, std::pair{1030, "-100.00"}}) {
                 tamdesk::test::insertRow(books, "gla",
                                          Row{{"Gla_accnt", account}, {"Gla_period", 7}, {"Gla_jrnl", 4},
                                              {"Gla_reference", "508"}, {"Gla_amount", money(amount)}});
                 setField(books, "glm", {std::int64_t{account}}, "Glm_current7", money(amount));
             }
         },
         {"cheque '508' pays 100.0000 out of a bank account that has no bank items, and has no bank item of its "
          "own"}},
    };
    // Each case gets its own company, so one case's break cannot reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LedgerCompany books;
        // The company is told, with a reason, that its books are broken on purpose, since every
        // case but the first leaves faults.
        books.breaksBooksOnPurpose("breaks each invariant in turn");
        soundBooks(books.database());
        c.breakIt(books.database());
        // The whole ordered list of fault texts must match, so an extra fault, a missing one or a
        // change of wording fails the case.
        EXPECT_EQ(tamdesk::test::booksFaults(books.database()), c.faults);
    }
}

} // namespace
} // namespace tamdesk::ledger::test
