// The subledger rules that need no company: signs, row types, due dates, invoice numbers, messages
// and the ledger line's description.
#include "subledger/RowType.h"
#include "subledger/SaleRules.h"

#include "ledger/PreparedPosting.h"
#include "l10n/Language.h"

#include "TestAmounts.h"

#include <gtest/gtest.h>

namespace tamdesk::subledger::test {
namespace {

using l10n::English;
using l10n::French;

// The side alone decides the sign: receivables give debit minus credit and payables credit minus
// debit. So a payables adjustment with 3.00 debited and 1.00 credited comes out as 1.00 - 3.00 =
// -2.00.
TEST(SubledgerSign, FollowsTheSideAndNeverTheType)
{
    struct Case {
        Side side;
        RowType type;
        const char* debit;
        const char* credit;
        // The expected signed amount, written as text and read through money() like the debit and
        // credit.
        const char* amount;
    };
    const Case cases[] = {
        {Side::Receivables, RowType::Sale, "115.00", "0", "115.00"},
        {Side::Receivables, RowType::Credit, "0", "20.00", "-20.00"},
        {Side::Receivables, RowType::Credit, "20.00", "0", "20.00"}, // a credit with the account debited
        {Side::Receivables, RowType::Debit, "40.00", "0", "40.00"},
        {Side::Receivables, RowType::Adjustment, "0", "0.01", "-0.01"},
        {Side::Payables, RowType::Sale, "0", "230.00", "230.00"},
        {Side::Payables, RowType::Debit, "40.00", "0", "-40.00"},
        {Side::Payables, RowType::Credit, "0", "15.00", "15.00"},
        {Side::Payables, RowType::Adjustment, "3.00", "1.00", "-2.00"},
    };
    // The row type never reaches signedAmount; it only labels a failure. That is why a receivables
    // credit whose account is debited still comes out positive.
    for (const Case& c : cases)
        EXPECT_EQ(signedAmount(c.side, money(c.debit), money(c.credit)), money(c.amount))
            << typeCode(c.type) << " debit " << c.debit << " credit " << c.credit;
}

TEST(SubledgerRowTypes, CodesNamesAndTheEntryList)
{
    struct Case {
        RowType type;
        const char* code;
        // Names on the receivables side; `purchase` holds the payables side's. Only Sale and
        // Receipt change between the two sides.
        const char* sale[2]; // receivables
        const char* purchase[2];
        // Abbreviations depend on the language alone, since typeAbbreviation takes no side.
        const char* abbreviation[2];
    };
    const Case cases[] = {
        {RowType::Sale, "1", {"Sale", "Vente"}, {"Purchase", "Achat"}, {"IV", "FA"}},
        {RowType::Receipt, "2", {"Receipt", "Recette"}, {"Disbursement", "Déboursé"}, {"PMT", "PMT"}},
        {RowType::Adjustment, "3", {"Adjustment", "Ajustement"}, {"Adjustment", "Ajustement"}, {"ADJ", "AJT"}},
        {RowType::Debit, "4", {"Debit", "Débit"}, {"Debit", "Débit"}, {"DM", "ND"}},
        {RowType::Credit, "5", {"Credit", "Crédit"}, {"Credit", "Crédit"}, {"CM", "NC"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeCode(c.type), c.code);
        // Each code must read back to the same type, so a code and its type go both ways.
        EXPECT_EQ(typeOfCode(c.code), c.type);
        EXPECT_EQ(typeName(Side::Receivables, c.type, English), QString::fromUtf8(c.sale[0]));
        EXPECT_EQ(typeName(Side::Receivables, c.type, French), QString::fromUtf8(c.sale[1]));
        EXPECT_EQ(typeName(Side::Payables, c.type, English), QString::fromUtf8(c.purchase[0]));
        EXPECT_EQ(typeName(Side::Payables, c.type, French), QString::fromUtf8(c.purchase[1]));
        EXPECT_EQ(typeAbbreviation(c.type, English), QString::fromUtf8(c.abbreviation[0]));
        EXPECT_EQ(typeAbbreviation(c.type, French), QString::fromUtf8(c.abbreviation[1]));
    }
    // Empty, out-of-range, two-character and non-digit codes all yield no type, not a default one.
    for (const char* code : {"", "0", "6", "11", "a"})
        EXPECT_FALSE(typeOfCode(code)) << '"' << code << '"';
    std::string stored;
    // EntryTypes lists Sale, Debit, Credit and Adjustment in that order, with no Receipt, so their
    // codes join to "1453".
    for (RowType type : EntryTypes)
        stored += typeCode(type);
    EXPECT_EQ(stored, "1453");
}

// Terms from 900 to 999 name day (terms - 900) of the month after the base date: day 0 counts as
// the first day, and a day past the month's end becomes its last day. Any other terms, negative
// ones included, are days added to the base date. So 899 from 2025-01-10 lands 899 days later, on
// 2027-06-28.
TEST(SubledgerDueDate, DaysOrADayOfTheNextMonth)
{
    struct Case {
        db::Date base;
        int terms;
        db::Date due;
    };
    const Case cases[] = {
        {{2024, 12, 20}, 915, {2025, 1, 15}}, // December is followed by January of the next year
        {{2024, 12, 20}, 30, {2025, 1, 19}},
        {{2025, 1, 10}, 931, {2025, 2, 28}}, // a day the month lacks: its last day
        {{2024, 1, 10}, 931, {2024, 2, 29}},
        {{2025, 3, 31}, 931, {2025, 4, 30}},
        {{2025, 1, 10}, 900, {2025, 2, 1}}, // day 0: the first day
        {{2025, 1, 31}, 901, {2025, 2, 1}},
        {{2025, 1, 10}, 999, {2025, 2, 28}},
        {{2025, 1, 10}, 0, {2025, 1, 10}},
        {{2024, 2, 28}, 1, {2024, 2, 29}},
        {{2025, 1, 10}, 899, {2027, 6, 28}},
        {{2025, 1, 10}, -5, {2025, 1, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dueDate(c.base, c.terms), c.due) << c.base.toIsoText() << " terms " << c.terms;
}

// The cut counts characters, so an eleven-É invoice keeps ten É even though each takes two bytes
// in UTF-8.
TEST(SubledgerInvoice, IsCutToTenCharacters)
{
    EXPECT_EQ(storedInvoice("ABCDEFGHIJK"), "ABCDEFGHIJ");
    EXPECT_EQ(storedInvoice("ABCDEFGHIJ"), "ABCDEFGHIJ");
    EXPECT_EQ(storedInvoice("ÉÉÉÉÉÉÉÉÉÉÉ"), "ÉÉÉÉÉÉÉÉÉÉ"); // characters, not bytes
    EXPECT_EQ(storedInvoice(""), "");
}

// The memo's (name's) description stands in for the row's text when that is its account's, as the
// ledger compares them when it writes the line.
TEST(SubledgerLineDescription, RowTextMemoOrName)
{
    struct Case {
        const char* row;
        const char* account;
        const char* memo;
        bool cash;
        // The text the ledger is expected to write on the line.
        const char* description;
    };
    const Case cases[] = {
        {"Freight in", "Sales", "", false, "Freight in"},           // changed by the user
        {"Freight in", "Sales", "Spring order", true, "Freight in"},
        {"", "Sales", "Spring order", false, ""},                    // emptied by the user
        {"Sales", "Sales", "Spring order", false, "Spring order"},
        {"Sales", "Sales", "Spring order\nsecond line", false, "Spring order\nsecond line"},
        {"Sales", "Sales", "\nSpring order", false, "Acme Ltd"},     // first line empty
        {"Sales", "Sales", "\r\nSpring order", false, "Acme Ltd"},
        {"Sales", "Sales", "", false, "Acme Ltd"},
        {"Sales", "Sales", "", true, ""},
        {"Sales", "Sales", "\nSpring order", true, "Acme Ltd"},
        {"", "", "", false, "Acme Ltd"}, // an account without a description, left so
    };
    for (const Case& c : cases) {
        ledger::Line line;
        line.description = c.row;
        // The memo is offered with "Acme Ltd" as the name. A memo whose first line is empty falls
        // back to the name. With cash, an empty memo gives an empty text rather than the name.
        line.insteadOfAccountDescription = memoDescription(c.memo, "Acme Ltd", c.cash);
        EXPECT_EQ(ledger::writtenDescription(line, c.account), c.description)
            << '"' << c.row << "\" memo \"" << c.memo << "\" cash " << c.cash;
    }
}

// The same message can differ by side: out of balance reads "Transaction" for receivables and
// "Invoice" for payables.
TEST(SubledgerMessages, EachSideHasItsSeven)
{
    EXPECT_EQ(entryMessage(Side::Receivables, EntryMessage::OutOfBalance, English), "Transaction is out of balance.");
    EXPECT_EQ(entryMessage(Side::Receivables, EntryMessage::OutOfBalance, French), "Le transaction ne balance pas.");
    EXPECT_EQ(entryMessage(Side::Payables, EntryMessage::OutOfBalance, English), "Invoice is out of balance.");
    // The comparison is exact, so the two spaces between the sentences are part of the expected
    // text.
    EXPECT_EQ(entryMessage(Side::Payables, EntryMessage::CashOnControl, English),
              "This is a direct cash purchase.  The A/P account should not be affected.");
    EXPECT_EQ(entryMessage(Side::Payables, EntryMessage::InvoiceNotFound, French), "Numéro de facture invalide");
    EXPECT_EQ(entryMessage(Side::Receivables, EntryMessage::UnknownParty, French), "Le client n'existe pas.");
    EXPECT_EQ(entryMessage(Side::Payables, EntryMessage::UnknownParty, English), "Supplier does not exist.");
}

} // namespace
} // namespace tamdesk::subledger::test
