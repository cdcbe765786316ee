// The open invoices of a client (supplier) as the receipt entry lists them, read without a window:
// one row per invoice number with the sum of its rows, zero balances included, the descriptive fields
// of its first row in key order, the receipt's reference and type, and a supplier's rows mapped onto
// the same work table with no salesrep.
#include "LedgerFixture.h"

#include "ReceiptSide.h"
#include "TReceipt_dm.h"

#include "db/Owner.h"

namespace tamdesk::arap::test {
namespace {

using gl::test::money;

// One open row to lay out for a party: its invoice number, its reference (empty writes none), its
// day in November 2024, its type, its amount as decimal text and its salesrep (empty writes none).
struct Row {
    const char* invoice;
    const char* ref;
    int day;
    const char* type;
    const char* amount;
    const char* salesrep;
};

// What `listed` reads back from each work-table row, compared whole through the defaulted ==; the
// amount is kept as Money's own text, so it carries four decimals ("65.2500").
struct Listed {
    std::string invoice;
    std::string amount;
    std::string salesrep;
    int day;
    friend bool operator==(const Listed&, const Listed&) = default;
};

// Lets a failed comparison print each row as its invoice, amount, salesrep and day.
std::ostream& operator<<(std::ostream& out, const Listed& listed)
{
    return out << listed.invoice << " " << listed.amount << " " << listed.salesrep << " " << listed.day;
}

class OpenInvoicesTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        breaksBooksOnPurpose("lays out rows of parties not on file for the list of open invoices to read; posts "
                             "nothing");
    }

    void insert(const ReceiptSide& side, const char* party, const Row& row)
    {
        // The side gives the row table, the party's column and the field prefix, so one Row serves
        // both the clients' and the suppliers' rows; Car_slsm is written only when a salesrep is
        // given.
        const std::string p = side.tables().rowPrefix;
        tamdesk::test::RowValues values{{side.tables().rowParty, party},
                                        {p + "invoice", row.invoice},
                                        {p + "date", db::Date(2024, 11, row.day)},
                                        {p + "type", row.type},
                                        {p + "amount", money(row.amount)}};
        if (*row.ref)
            values[p + "ref"] = row.ref;
        if (*row.salesrep)
            values["Car_slsm"] = row.salesrep;
        insertRow(company(), side.tables().rows, values);
    }

    // A fresh module instance on session 3 opens the company, lists the party's invoices with
    // `reference`, and is closed after the rows are read; the loop also stops on an empty table,
    // so a party without rows gives an empty vector.
    std::vector<Listed> listed(const ReceiptSide& side, const char* party, const char* reference)
    {
        db::Owner owner;
        TReceipt_dm dm(owner, side);
        dm.open(company(), dataRoot(), 3);
        dm.loadInvoices(party, reference);
        std::vector<Listed> rows;
        for (dm.Invoices.first(); !dm.Invoices.eof() && !dm.Invoices.isEmpty(); dm.Invoices.next()) {
            // Every listed row, on either side, is read through the Car_ names of the one work
            // table, and must carry the reference passed in, type "2" and a payment of 0.
            EXPECT_EQ(dm.Invoices.field("Car_ref").asText(), reference);
            EXPECT_EQ(dm.Invoices.field("Car_type").asText(), "2");
            EXPECT_EQ(dm.Invoices.field("Car_Payment").asMoney(), db::Money());
            rows.push_back({dm.Invoices.field("Car_invoice").asText(),
                            dm.Invoices.field("Car_amount").asMoney().toString(),
                            dm.Invoices.field("Car_slsm").asText(), dm.Invoices.field("Car_date").asDate().day()});
        }
        dm.close();
        return rows;
    }
};

// For C1's A1: -40.00 + 100.00 + 5.25 = 65.25, dated day 2 with salesrep R1 from its
// blank-reference row, though that row was inserted second; Z9 sums to 0.00 and is still listed;
// C2's A1 (999.00) stays out of C1's list, and C9, with no rows, lists nothing.
TEST_F(OpenInvoicesTest, EachInvoiceOnceWithItsBalanceAndTheFieldsOfItsFirstRow)
{
    const ReceiptSide& side = receiptsSide();
    // A1: the sale comes first in key order (blank reference), whatever was entered first.
    for (const Row& row : {Row{"A1", "P1", 20, "2", "-40.00", ""}, Row{"A1", "", 2, "1", "100.00", "R1"},
                           Row{"A1", "ADJ", 25, "4", "5.25", ""}, Row{"B2", "", 5, "1", "25.00", "R2"},
                           Row{"Z9", "", 1, "1", "10.00", "R1"}, Row{"Z9", "Z", 9, "5", "-10.00", ""}})
        insert(side, "C1", row);
    insert(side, "C2", {"A1", "", 3, "1", "999.00", "R9"});
    EXPECT_EQ(listed(side, "C1", "CHQ 5"), (std::vector<Listed>{{"A1", "65.2500", "R1", 2},
                                                                {"B2", "25.0000", "R2", 5},
                                                                {"Z9", "0.0000", "R1", 1}}));
    EXPECT_TRUE(listed(side, "C9", "").empty());
}

// P1 sums to 300.00 - 100.00 = 200.00 and takes day 3 from its blank-reference row; neither
// supplier row has a salesrep, so both read back empty.
TEST_F(OpenInvoicesTest, ASuppliersRowsFillTheSameTableWithoutSalesrep)
{
    const ReceiptSide& side = disbursementsSide();
    for (const Row& row : {Row{"P1", "", 3, "1", "300.00", ""}, Row{"P1", "1001", 8, "2", "-100.00", ""},
                           Row{"P2", "", 4, "1", "80.00", ""}})
        insert(side, "S1", row);
    EXPECT_EQ(listed(side, "S1", ""), (std::vector<Listed>{{"P1", "200.0000", "", 3}, {"P2", "80.0000", "", 4}}));
}

} // namespace
} // namespace tamdesk::arap::test
