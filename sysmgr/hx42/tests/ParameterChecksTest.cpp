// The parameters form's rules with no application object and no widgets: the first fault of the
// checks before Accept, the checks on leaving a field, the date format list and typed values.
#include "ParameterChecks.h"

#include "l10n/LanguageManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <set>

namespace tamdesk::sysmgr {
namespace {

using db::FieldType;

// The form's edits as a company holds them, in the order of the form's controls (a few of each).
std::vector<ParameterEntry> validEntries()
{
    // Every entry here passes `checkParameters`. The fifth member, where present, is the account
    // group 1 to 4; entries without it are not checked as accounts. An empty account and account 0
    // are both allowed where no account is required.
    return {
        {"Ctrl_periods", "12", FieldType::Smallint, GeneralTab},
        {"Ctrl_gl_period", "1", FieldType::Smallint, GeneralTab},
        {"Ctrl_ar_period", "1", FieldType::Smallint, GeneralTab},
        {"Ctrl_ap_period", "1", FieldType::Smallint, GeneralTab},
        {"Ctrl_fa_period", "1", FieldType::Smallint, GeneralTab},
        {"Ctrl_fed_rate", "5", FieldType::Float, GeneralTab},
        {"Ctrl_ar_accnt", "1200", FieldType::Integer, GeneralTab, 1},
        {"Ctrl_ap_accnt", "2100", FieldType::Integer, GeneralTab, 1},
        {"Comp_Ret_Earn_accnt", "3100", FieldType::Integer, GeneralTab, 1},
        {"Ctrl_ar_days1", "30", FieldType::Smallint, ReceivablesTab},
        {"Ctrl_sales_accnt1", "4000", FieldType::Integer, ReceivablesTab, 2},
        {"Ctrl_cr_accnt3", "0", FieldType::Integer, ReceivablesTab, 2},
        {"Ctrl_ap_disb_accnt2", "5100", FieldType::Integer, PayablesTab, 3},
        {"Ctrl_ap_disb_accnt5", "", FieldType::Integer, PayablesTab, 3},
        {"Ctrl_ap_chqno1", "100", FieldType::Integer, PayablesTab},
        {"Ctrl1_dollars", "Dollars", FieldType::String, PayablesTab},
        {"Ctrl_fa_invoice", "104", FieldType::Integer, InvoicingTab},
        {"Ctrl_pmt_accnt10", "0", FieldType::Integer, InvoicingTab, 4},
    };
}

// The accounts treated as existing. In the entries above, 1200 is the A/R control account and 2100
// the A/P control account.
bool accountExists(int account)
{
    static const std::set<int> chart{1020, 1200, 2100, 3100, 4000, 5100};
    return chart.count(account) > 0;
}

// Replaces the text of the entry with that field name and keeps every other entry valid, so any
// fault found belongs to that field.
ParameterFault checkWith(const char* field, const char* text)
{
    auto entries = validEntries();
    for (ParameterEntry& entry : entries)
        if (entry.field == field)
            entry.text = text;
    return checkParameters(entries, accountExists);
}

class ParameterChecks : public ::testing::Test {
protected:
    // Puts the language back to English, because `FaultsAreInTheUsersLanguage` switches the shared
    // language manager to French.
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }
};

TEST_F(ParameterChecks, AcceptRefusesTheFirstFaultWithItsTabAndField)
{
    // The checks have to run with no application object at all.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(checkParameters(validEntries(), accountExists).found());
    struct Case {
        const char* field;
        const char* text;
        const char* message;
        int tab;
        bool information;
    };
    // Only the missing discount account is reported as information; every other fault is an error.
    // "abc" in a period gets the period message, not the number message. A cheque number beyond
    // the Integer range names that range.
    const Case cases[] = {
        {"Ctrl_ap_disb_accnt2", "0", "Please enter a discount account.", PayablesTab, true},
        {"Ctrl_ap_disb_accnt2", "  ", "Please enter a discount account.", PayablesTab, true},
        {"Ctrl_periods", "14", "Please enter a valid period number.", GeneralTab, false},
        {"Ctrl_gl_period", "-1", "Please enter a valid period number.", GeneralTab, false},
        {"Ctrl_fa_period", "", "Please enter a valid period number.", GeneralTab, false},
        {"Ctrl_ar_period", "abc", "Please enter a valid period number.", GeneralTab, false},
        {"Ctrl_cr_accnt3", " 1200", "Do not enter A/R control account here.", ReceivablesTab, false},
        {"Ctrl_ap_disb_accnt5", "2100", "Do not enter A/P control account here.", PayablesTab, false},
        {"Ctrl_sales_accnt1", "9999", "Invalid account number.", ReceivablesTab, false},
        {"Ctrl_pmt_accnt10", "12a", "Invalid account number.", InvoicingTab, false},
        {"Comp_Ret_Earn_accnt", "9998", "Invalid account number.", GeneralTab, false},
        // Texts that are no number for their field.
        {"Ctrl_fed_rate", "abc", "'abc' is not a valid number.", GeneralTab, false},
        {"Ctrl_fed_rate", "5%", "'5%' is not a valid number.", GeneralTab, false},
        {"Ctrl_fa_invoice", "1O5", "'1O5' is not a valid whole number.", InvoicingTab, false},
        {"Ctrl_ap_chqno1", "99999999999", "'99999999999' is outside the values this field can hold (-2147483648 to 2147483647).",
         PayablesTab, false},
        {"Ctrl_ar_days1", "30 days", "'30 days' is not a valid whole number.", ReceivablesTab, false},
    };
    for (const Case& c : cases) {
        const ParameterFault fault = checkWith(c.field, c.text);
        EXPECT_EQ(fault.message.toStdString(), c.message) << c.field << " " << c.text;
        EXPECT_EQ(fault.field, c.field) << c.text;
        EXPECT_EQ(fault.tab, c.tab) << c.field;
        EXPECT_EQ(fault.information, c.information) << c.field;
    }
}

TEST_F(ParameterChecks, WhatAcceptLetsThrough)
{
    // The A/R control account among the sales accounts, 0 and 13 as periods, leading blanks, an
    // empty number field, a rate with the decimal point.
    for (const auto& [field, text] : {std::pair{"Ctrl_sales_accnt1", "1200"}, {"Ctrl_periods", "13"},
                                      {"Ctrl_fa_period", "0"}, {"Ctrl_ar_accnt", "  1020"},
                                      {"Ctrl_fa_invoice", ""}, {"Ctrl_fed_rate", "7.5"}, {"Ctrl1_dollars", "12a"}})
        EXPECT_FALSE(checkWith(field, text).found()) << field << " " << text;
}

TEST_F(ParameterChecks, FaultsAreInTheUsersLanguage)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    EXPECT_EQ(checkWith("Ctrl_fed_rate", "abc").message, QString::fromUtf8("« abc » n'est pas un nombre valide."));
    // The period message is also translated.
    EXPECT_EQ(checkWith("Ctrl_periods", "14").message, QString::fromUtf8("Entrez un numéro de periode valide."));
}

TEST_F(ParameterChecks, LeavingAFieldChecksOnlyWhatItsFieldHolds)
{
    struct Case {
        ParameterEntry entry;
        const char* fault;
    };
    // `numberFault` reports only Float and Integer texts that are neither accounts nor periods,
    // and an empty text passes.
    const Case numbers[] = {
        {{"Ctrl_fed_rate", "abc", FieldType::Float}, "'abc' is not a valid number."},
        {{"Ctrl_fed_rate", "", FieldType::Float}, ""},
        {{"Ctrl_fa_invoice", "1O5", FieldType::Integer}, "'1O5' is not a valid whole number."},
        {{"Ctrl_ar_accnt", "12a", FieldType::Integer, GeneralTab, 1}, ""}, // an account: checked at Accept
        {{"Ctrl_periods", "x", FieldType::Smallint}, ""},                  // a period: its own check
        {{"Ctrl1_dollars", "abc", FieldType::String}, ""},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(numberFault(c.entry).toStdString(), c.fault) << c.entry.field << " " << c.entry.text.toStdString();
    // On leaving, an empty period passes, although Accept refuses it; "x", 14 and -1 are refused.
    for (const auto& [text, fault] : {std::pair{"14", true}, {"-1", true}, {"x", true}, {"13", false}, {"", false}})
        EXPECT_EQ(periodLeftFault(text).isEmpty(), !fault) << text;
}

TEST_F(ParameterChecks, TheStoredDateFormatIsShownWhateverItsLetterCase)
{
    // The stored text is matched to an item whatever its case: item 0 is yyyy/mm/dd, 1 is
    // dd/mm/yyyy and 2 is mm/dd/yyyy. A text matching no item, or an empty one, gives -1.
    const std::pair<const char*, int> shown[] = {
        {"DD/MM/YYYY", 1}, {"dd/mm/yyyy", 1}, {"YYYY/MM/DD", 0}, {"mm/dd/yyyy", 2}, {"YYYY-MM-DD", -1}, {"", -1}};
    for (const auto& [stored, item] : shown)
        EXPECT_EQ(dateFormatItem(stored), item) << stored;
    // A format is written only when the chosen item differs from the stored text's item. With no
    // item chosen (-1), nothing is written.
    EXPECT_FALSE(writesDateFormat("DD/MM/YYYY", 1)) << "the stored format stays as written";
    EXPECT_TRUE(writesDateFormat("DD/MM/YYYY", 0));
    EXPECT_TRUE(writesDateFormat("YYYY-MM-DD", 2));
    EXPECT_FALSE(writesDateFormat("YYYY-MM-DD", -1));
}

TEST_F(ParameterChecks, CheckedTextsGiveTheirFieldsValues)
{
    // Number texts are trimmed and an empty one gives 0. A String keeps its trailing blank.
    EXPECT_EQ(typedValue(" 105 ", FieldType::Integer).toInt(), 105);
    EXPECT_EQ(typedValue("", FieldType::Integer).toInt(), 0);
    EXPECT_DOUBLE_EQ(typedValue("7.5", FieldType::Float).toDouble(), 7.5);
    EXPECT_EQ(typedValue("Dollars ", FieldType::String).toText(), "Dollars ");
}

} // namespace
} // namespace tamdesk::sysmgr
