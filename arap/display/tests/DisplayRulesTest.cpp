// The displays' texts from tables of cases: a client's card and list line, the words of a row's
// type in both languages, and the statement lines of each ledger in the regional formats.
#include "DisplayRules.h"

#include "l10n/Formatter.h"
#include "l10n/Language.h"

#include <gtest/gtest.h>

namespace tamdesk::arap {
namespace {

using subledger::Side;

const CardFields card{"C1", "Client One", "1 Main St", "", "Ottawa", "ON", "Canada", "K1A 0B1", "Ann", "613-555-0100"};

// The drag text ends every field with a newline, the last one included. The list line joins fields
// with tabs and has none after the last, so an empty card still gives nine tabs.
TEST(PartyDisplayRules, ACardIsTenLinesAndAListLineTenFieldsJoinedByTabs)
{
    EXPECT_EQ(cardDragText(card), "C1\nClient One\n1 Main St\n\nOttawa\nON\nCanada\nK1A 0B1\nAnn\n613-555-0100\n");
    EXPECT_EQ(cardListLine(card), "C1\tClient One\t1 Main St\t\tOttawa\tON\tCanada\tK1A 0B1\tAnn\t613-555-0100");
    EXPECT_EQ(cardListLine(CardFields{}), QString(9, '\t'));
}

// Payables use the same order with the Sup_ prefix, checked at positions 7 and 9.
TEST(PartyDisplayRules, TheCardFieldsOfEachLedgerInTheirOrder)
{
    const std::array<std::string, 10> clients{"Cli_code", "Cli_name",    "Cli_adr1",        "Cli_adr2",
                                              "Cli_city", "Cli_prov",    "Cli_country",     "Cli_postal_code",
                                              "Cli_contact", "Cli_tel"};
    EXPECT_EQ(cardFieldNames(Side::Receivables), clients);
    EXPECT_EQ(cardFieldNames(Side::Payables)[7], "Sup_postal_code");
    EXPECT_EQ(cardFieldNames(Side::Payables)[9], "Sup_tel");
}

// Receivables name codes 1 to 5, payables 1, 2 and 5. An empty code, a code outside those, or " 2"
// with a leading blank gives an empty word in both languages.
TEST(PartyDisplayRules, EachTypeCodeIsShownByItsNameInTheLanguage)
{
    struct Case {
        Side side;
        const char* code;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {Side::Receivables, "1", "Sale", "Vente"},          {Side::Receivables, "2", "Receipt", "Recette"},
        {Side::Receivables, "3", "Adjustment", "Ajustement"}, {Side::Receivables, "4", "Debit", "Débit"},
        {Side::Receivables, "5", "Credit", "Crédit"},       {Side::Payables, "1", "Purchase", "Achat"},
        {Side::Payables, "2", "Disbursement", "Déboursé"},  {Side::Payables, "5", "Credit", "Crédit"},
        {Side::Receivables, "", "", ""},                    {Side::Receivables, "6", "", ""},
        {Side::Payables, "0", "", ""},                      {Side::Payables, "12", "", ""},
        {Side::Receivables, " 2", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowTypeLabel(c.side, c.code, l10n::English), QString::fromUtf8(c.english)) << c.code;
        EXPECT_EQ(rowTypeLabel(c.side, c.code, l10n::French), QString::fromUtf8(c.french)) << c.code;
    }
}

TEST(PartyDisplayRules, AStatementLineCarriesTheCodeShortDatesAndTheAmountWithThousands)
{
    l10n::Language english = l10n::canadianEnglish();
    // Both languages are given their own date format, so the lines do not depend on the platform's
    // settings.
    english.formats.shortDateFormat = "DD/MM/YYYY";
    // Settings that group with a blank and mark decimals with a comma.
    l10n::Language spaced = l10n::canadianFrench();
    spaced.formats.shortDateFormat = "YYYY-MM-DD";
    spaced.formats.thousandSeparator = u' ';
    spaced.formats.decimalSeparator = u',';
    // Fields in order: code, invoice, reference, salesrep, date, type, due date, amount.
    const StatementRow sale{"C1", "1001", "R-7", "S1", QDate(2026, 2, 5), "1", QDate(2026, 3, 7),
                            db::Money::fromText("1234.5")};
    // A receipt has no salesrep and no due date; both come out as empty fields.
    StatementRow receipt{"C1", "1001", "CHQ 12", "", QDate(2026, 3, 1), "2", std::nullopt, db::Money::fromText("-1000000")};
    struct Case {
        const char* what;
        Side side;
        const StatementRow& row;
        const l10n::Language& language;
        const char* line;
    };
    // Payables lines leave out the salesrep field, so the same row gives one field less. -1000000
    // gains two group separators: -1,000,000.00.
    const Case cases[] = {
        {"sale", Side::Receivables, sale, english, "C1\t1001\tR-7\tS1\t05/02/2026\t1\t07/03/2026\t1,234.50"},
        {"sale, other separators", Side::Receivables, sale, spaced, "C1\t1001\tR-7\tS1\t2026-02-05\t1\t2026-03-07\t1 234,50"},
        {"purchase: no salesrep", Side::Payables, sale, english, "C1\t1001\tR-7\t05/02/2026\t1\t07/03/2026\t1,234.50"},
        {"receipt: no due date", Side::Receivables, receipt, english, "C1\t1001\tCHQ 12\t\t01/03/2026\t2\t\t-1,000,000.00"},
        {"disbursement", Side::Payables, receipt, english, "C1\t1001\tCHQ 12\t01/03/2026\t2\t\t-1,000,000.00"},
    };
    for (const Case& c : cases) {
        const QString line = statementLine(c.side, c.row, l10n::Formatter(c.language.formats));
        EXPECT_EQ(line, QString::fromUtf8(c.line)) << c.what;
        // Receivables lines have eight fields (seven tabs), payables lines seven (six tabs).
        EXPECT_EQ(line.count('\t'), c.side == Side::Receivables ? 7 : 6) << c.what;
    }
    // Without a date the date field is empty, and an empty Money value is written as 0.00.
    receipt.date.reset();
    receipt.amount = db::Money();
    EXPECT_EQ(statementLine(Side::Payables, receipt, l10n::Formatter(english.formats)), "C1\t1001\tCHQ 12\t\t2\t\t0.00");
}

} // namespace
} // namespace tamdesk::arap
