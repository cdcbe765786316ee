// The cash-flow files from tables of accounts: records, quoting, type words, amounts, the profit or
// loss record, and the three files written together or not at all.
#include "CashFlowRules.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tamdesk::gl::test {
namespace {

// Turns the amount text into Money, so the tables below can give amounts as exact decimal strings.
db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

// Fills current from index 0 in the order given, so {"1000", "200", "-50"} is an opening balance
// of 1000, then 200 in period 1 and -50 in period 2. Columns that are not listed keep the value
// the empty braces gave them.
CashFlowAccount account(std::int64_t number, const char* description, const char* type,
                        std::initializer_list<const char*> columns) // opening, then periods 1, 2, ...
{
    CashFlowAccount made{number, QString::fromUtf8(description), type, {}};
    size_t n = 0;
    for (const char* amount : columns)
        made.current[n++] = money(amount);
    return made;
}

// A field is quoted when it holds a blank, a comma, a quote or a control character such as tab,
// and each quote inside it is doubled: 5" pipe becomes "5"" pipe". An accented letter alone does
// not cause quoting. record joins the fields with commas and ends the line with CR LF.
TEST(CashFlowRules, FieldsAreQuotedOnlyWhenTheyHoldABlankACommaAQuoteOrAControl)
{
    struct Case {
        const char* field;
        const char* written;
    };
    for (const Case& c : {Case{"Cash", "Cash"}, Case{"", ""}, Case{"Petty cash", "\"Petty cash\""},
                          Case{"A,B", "\"A,B\""}, Case{"5\" pipe", "\"5\"\" pipe\""}, Case{"tab\there", "\"tab\there\""},
                          Case{"Épargne", "Épargne"}})
        EXPECT_EQ(recordField(QString::fromUtf8(c.field)), QString::fromUtf8(c.written)) << c.field;
    EXPECT_EQ(record({"1", "A b", "Asset"}), "1,\"A b\",Asset\r\n");
}

TEST(CashFlowRules, TypeWordsAndAmounts)
{
    struct Type {
        const char* type;
        const char* word;
        bool balanceSheet;
    };
    // The type is matched regardless of case, by the whole word or by one letter: "a" gives Asset,
    // "P" Liability, "R" Revenue and "d" Expense. Asset, Liability and Capital are on the balance
    // sheet. An unknown or empty type gives no word and stays off the balance sheet.
    for (const Type& c : {Type{"Asset", "Asset", true}, Type{"a", "Asset", true}, Type{"Liability", "Liability", true},
                          Type{"P", "Liability", true}, Type{"capital", "Capital", true}, Type{"R", "Revenue", false},
                          Type{"Expense", "Expense", false}, Type{"d", "Expense", false}, Type{"X", "", false},
                          Type{"", "", false}}) {
        EXPECT_EQ(typeWord(c.type), c.word) << c.type;
        EXPECT_EQ(onBalanceSheet(c.type), c.balanceSheet) << c.type;
    }
    struct Amount {
        const char* amount;
        QChar separator;
        const char* text;
    };
    // Amounts get two decimals, rounded half away from zero, so 0.005 gives 0.01 and -0.005 gives
    // -0.01. -0.0049 gives 0.00 with no minus sign. The separator takes the place of the point,
    // and digits are never grouped.
    for (const Amount& c : {Amount{"1175", u'.', "1175.00"}, Amount{"-300", u'.', "-300.00"}, Amount{"0", u'.', "0.00"},
                            Amount{"0.005", u'.', "0.01"}, Amount{"-0.005", u'.', "-0.01"}, Amount{"-0.0049", u'.', "0.00"},
                            Amount{"1234567.5", u',', "1234567,50"}, Amount{"922337203685477.58", u'.', "922337203685477.58"}})
        EXPECT_EQ(amountText(money(c.amount), c.separator), c.text) << c.amount;
}

TEST(CashFlowRules, PeriodIsAWholeNumberFromOneToThirteen)
{
    struct Case {
        const char* typed;
        std::optional<int> period;
    };
    // A blank before the number is accepted. Zero, fourteen, a negative number, a letter or
    // nothing at all give no period.
    for (const Case& c : {Case{"1", 1}, Case{" 3", 3}, Case{"13", 13}, Case{"0", std::nullopt}, Case{"14", std::nullopt},
                          Case{"x", std::nullopt}, Case{"", std::nullopt}, Case{"-1", std::nullopt}})
        EXPECT_EQ(cashFlowPeriod(c.typed).period, c.period) << c.typed;
}

TEST(CashFlowRules, FilesOfAPeriodWithTheProfitOrLossRecordInEitherLanguage)
{
    // For period 3 the trial balance sums the opening balance and periods 1 to 3. Cash is 1000 +
    // 200 - 50 + 25 = 1175.00, in the debit column. Payables are -400 - 100.5 = -500.50, written
    // as 500.50 in the credit column. Cash's fifth column, period 4, is left out.
    const std::vector<CashFlowAccount> accounts{
        account(1010, "Cash", "Asset", {"1000", "200", "-50", "25", "999"}),
        account(2100, "Payables, trade", "Liability", {"-400", "0", "0", "-100.5"}),
        account(4000, "Sales", "Revenue", {"0", "-100", "-200", "-300"}),
        account(5000, "Rent", "expense", {"0", "0", "0", "0.25"}),
    };
    int steps = 0;
    // The progress callback runs once per account, four times here. The French call below shows
    // that the callback can be omitted.
    const CashFlowFiles english = cashFlowFiles(accounts, 3, true, u'.', [&] { ++steps; });
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(english.trialBalance, "1010,Cash,Asset,1175.00,0.00\r\n"
                                    "2100,\"Payables, trade\",Liability,0.00,500.50\r\n"
                                    "4000,Sales,Revenue,0.00,600.00\r\n"
                                    "5000,Rent,Expense,0.25,0.00\r\n");
    // The profit or loss record, account 9999999999 of type Capital, is the sum of the income
    // accounts' movement in period 3 alone: -300 + 0.25 = -299.75.
    EXPECT_EQ(english.balanceSheet, "1010,Cash,Asset,1175.00\r\n"
                                    "2100,\"Payables, trade\",Liability,-500.50\r\n"
                                    "9999999999,Profit/Loss,Capital,-299.75\r\n");
    // The income file shows each account's movement in the period, not its cumulative balance:
    // Sales is -300.00, not -600.00.
    EXPECT_EQ(english.profitAndLoss, "4000,Sales,Revenue,-300.00\r\n"
                                     "5000,Rent,Expense,0.25\r\n");
    const CashFlowFiles french = cashFlowFiles(accounts, 3, false, u'.');
    EXPECT_EQ(french.trialBalance, english.trialBalance);
    EXPECT_EQ(french.profitAndLoss, english.profitAndLoss);
    EXPECT_TRUE(french.balanceSheet.endsWith("9999999999,Profit/Pertes,Capital,-299.75\r\n"));
    // No movement of income accounts in the period: no profit or loss record.
    EXPECT_FALSE(cashFlowFiles(accounts, 4, true, u'.').balanceSheet.contains("9999999999"));
}

TEST(CashFlowRules, TheThreeFilesAreWrittenTogetherOrNotAtAll)
{
    // The names are built from the two-digit period, so period 7 gives .D07.
    EXPECT_EQ(cashFlowFileNames(7), (std::array<QString, 3>{"QORTB.D07", "QORBS.D07", "QORPL.D07"}));
    EXPECT_EQ(cashFlowFileNames(12)[0], "QORTB.D12");
    tamdesk::test::TempDir temp;
    const QString folder = QString::fromStdString(temp.path().string());
    {
        QFile earlier(folder + "/QORTB.D07");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("old");
    }
    // An empty result means success, and the earlier QORTB.D07 holding "old" is replaced.
    ASSERT_FALSE(writeCashFlowFiles(folder, 7, {"tb\r\n", "bs\r\n", "pl\r\n"}));
    const auto content = [&](const char* name) {
        QFile file(folder + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(content("QORTB.D07"), "tb\r\n");
    EXPECT_EQ(content("QORBS.D07"), "bs\r\n");
    EXPECT_EQ(content("QORPL.D07"), "pl\r\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3); // no temporary file is left

    // A folder that is not there: a message, and nothing written.
    const auto failure = writeCashFlowFiles(folder + "/missing", 7, {"tb", "bs", "pl"});
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains("missing"));
    EXPECT_FALSE(QDir(folder + "/missing").exists());
    // One of the names taken by a folder: refused before any file is replaced.
    ASSERT_TRUE(QDir(folder).mkdir("QORPL.D08"));
    // The write is refused because a folder already takes the name QORPL.D08, so even QORTB.D08,
    // whose name is free, is not written.
    EXPECT_TRUE(writeCashFlowFiles(folder, 8, {"tb", "bs", "pl"}));
    EXPECT_FALSE(QFile::exists(folder + "/QORTB.D08"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

TEST(CashFlowRules, AFullDiskChangesNoFileAndNewFilesTakeTheUsersUmask)
{
    tamdesk::test::TempDir temp;
    const QString folder = QString::fromStdString(temp.path().string());
    const QByteArray big(4096, 'x');
    // The second pass replaces the files made by the first pass, and the expected mode follows the
    // new mask: 022 gives 0644 and 077 gives 0600. So a replaced file does not keep its earlier
    // mode.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        const mode_t saved = ::umask(mask);
        const auto written = writeCashFlowFiles(folder, 7, {"tb", "bs", "pl"});
        ::umask(saved);
        ASSERT_FALSE(written);
        for (const QString& name : cashFlowFileNames(7)) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(folder + "/" + name).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << name.toStdString() << " umask " << std::oct << mask;
        }
    }
    std::optional<QString> failure;
    {
        const tamdesk::test::FileSizeLimit fullDisk(1024);
        // The third file, at 4096 bytes, goes past the 1024-byte limit. The two files before it
        // must keep their earlier content too.
        failure = writeCashFlowFiles(folder, 7, {"tb", "bs", big});
    }
    ASSERT_TRUE(failure);
    for (const auto& [name, content] : {std::pair{"QORTB.D07", "tb"}, {"QORBS.D07", "bs"}, {"QORPL.D07", "pl"}}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(content)) << name;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3); // no work file is left
}

} // namespace
} // namespace tamdesk::gl::test
