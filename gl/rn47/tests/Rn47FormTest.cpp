// The account display driven through its loaded library: the account the context names, its
// totals, the lines a drag carries, and an account of 200,000 lines read a block at a time.
#include "ModuleFixture.h"

#include "kit/TTamborelDBGrid.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "settings/Settings.h"

#include "TableRows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

// Each test starts from makeInstallation's company 1, writes glm or gla rows directly when it
// needs them, and then runs the form.
class Rn47Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the columns and lines the display of accounts reads; posts nothing");
        makeInstallation();
    }

    int runDisplay(const std::function<void(QWidget*)>& act)
    {
        // Runs module rn47's form Trn47_frm, calls act with it, and returns the run's result.
        return runMaintenanceForm("rn47", "Trn47_frm", act);
    }

    // Posts one line with journal 0 and type "1". Without a description, the text is "Entry " plus
    // the reference, e.g. "Entry JE-1".
    void postLine(int account, int period, db::Date date, const char* reference, const char* amount,
                  const std::string& description = {})
    {
        tamdesk::test::insertRow(companyFolder(1), "gla",
                                 RowValues{{"Gla_accnt", db::Value(account)}, {"Gla_period", db::Value(period)},
                                           {"Gla_jrnl", db::Value(0)}, {"Gla_date", db::Value(date)},
                                           {"Gla_reference", db::Value(reference)},
                                           {"Gla_amount", db::Value(db::Money::fromText(amount))},
                                           {"Gla_type", db::Value("1")}, {"Gla_desc", db::Value(description.empty() ? "Entry " + std::string(reference) : description)}});
    }

    // The account current in the dataset behind the chart grid, as text.
    static QString shownAccount(QWidget* form)
    {
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        return QString::fromStdString(grid->DataSource()->dataset()->field("Glm_account").asText());
    }
};

// Presses the left button on a grid's row with `modifiers`; the drag that starts ends with the
// release that follows at once.
void pressRow(kit::TTamborelDBGrid* grid, int row, Qt::KeyboardModifiers modifiers)
{
    // The centre of the row's first cell.
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    // The press does not return while its drag runs. The release is therefore queued beforehand on
    // a zero timer, and it fires during that wait and ends the drag.
    QTimer::singleShot(0, grid, [grid, at, modifiers] { QTest::mouseRelease(grid->viewport(), Qt::LeftButton, modifiers, at); });
    QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, at);
}

// Account 1020's current set sums 1000 - 1234.5 + 0.5 = -234, shown as ($234.00). Its last-year
// set holds only 12, and its budget set holds nothing.
TEST_F(Rn47Test, OpensOnTheLinkedAccountWithItsTotalsOrElseOnTheFirst)
{
    // Account 1020: an opening balance and two movements; budget columns left empty.
    db::Owner owner;
    {
        // The scope closes this connection before the display opens the company.
        db::Database company(owner, companyFolder(1));
        company.open();
        db::Dataset glm(company);
        glm.setTableName("glm");
        glm.open();
        ASSERT_TRUE(glm.findKey({db::Value(1020)}));
        glm.edit();
        glm.field("Glm_current14").setAsMoney(db::Money::fromText("1000"));
        glm.field("Glm_current2").setAsMoney(db::Money::fromText("-1234.5"));
        glm.field("Glm_current13").setAsMoney(db::Money::fromText("0.5"));
        glm.field("Glm_ly14").setAsMoney(db::Money::fromText("12"));
        glm.post();
    }
    struct Case {
        const char* parameter;
        const char* account;
    };
    // A padded known account is trimmed and found. Text, an unknown number and an empty parameter
    // all land on 1010, the first account.
    for (const Case c : {Case{" 1020 ", "1020"}, Case{"abc", "1010"}, Case{"4242", "1010"}, Case{"", "1010"}}) {
        link.Link_parameter = c.parameter;
        QString current, budget, last;
        EXPECT_EQ(runDisplay([&](QWidget* form) {
                      current = child<QLabel>(form, "lblCurrent")->text();
                      budget = child<QLabel>(form, "lblBudget")->text();
                      last = child<QLabel>(form, "lblLast")->text();
                      EXPECT_EQ(shownAccount(form), c.account) << c.parameter;
                      EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(form, "DBGrid1"));
                  }),
                  1);
        // Totals are checked only for the case that finds 1020.
        if (QString(c.account) == "1020") {
            EXPECT_EQ(current, "($234.00)"); // the English currency format of a negative amount
            EXPECT_EQ(budget, "$0.00");
            EXPECT_EQ(last, "$12.00");
        }
    }
}

TEST_F(Rn47Test, TheDescriptionShownIsCutAtThirtyCharactersNeverInsideOne)
{
    // Cases: an accented 30th character kept whole; accented text cut at 30; 30 of a longer run of
    // CJK characters; a 30th letter dropped together with its combining tilde; two emoji in places
    // 29 and 30, kept.
    const std::string a29(29, 'a');
    const std::string b28(28, 'b');
    const struct {
        std::string stored;
        std::string shown;
    } cases[] = {
        {a29 + "éz", a29 + "é"},
        {"Société Générale, Montréal, Québec", "Société Générale, Montréal, Qu"},
        {"東京都千代田区丸の内一丁目九番二号グラントウキョウサウスタワー二十階", "東京都千代田区丸の内一丁目九番二号グラントウキョウサウスタワ"},
        {a29 + "q\u0303", a29},
        {b28 + "\U0001F600\U0001F600", b28 + "\U0001F600\U0001F600"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        postLine(1020, 1, db::Date(2026, 1, 1 + int(i)), ("JE-" + std::to_string(i)).c_str(), "1", cases[i].stored);
    link.Link_parameter = "1020";
    std::vector<std::string> shown;
    runDisplay([&](QWidget* form) {
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid2");
        db::Dataset* lines = grid->DataSource()->dataset();
        for (lines->first(); !lines->eof(); lines->next())
            shown.push_back(lines->field("Gla_Memo1Line").asText());
    });
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[i], cases[i].shown) << cases[i].stored;
}

TEST_F(Rn47Test, CtrlDragOfTheLinesGivesOneTabSeparatedLinePerPostedLineInTheRegionalFormat)
{
    // The 1030 line must not appear among 1020's lines.
    postLine(1020, 1, db::Date(2026, 1, 15), "JE-1", "-1234.5");
    postLine(1020, 2, db::Date(2026, 2, 3), "JE-2", "99.99");
    postLine(1030, 2, db::Date(2026, 2, 3), "JE-3", "5");
    // The short date comes from the stored setting, so both languages give the same dates, and the
    // expected amounts match as well.
    settings::Store::instance().write("Settings", "DateFmt", "DD/MM/YYYY");
    struct Case {
        int language;
        QStringList lines;
    };
    // The last empty string is what split leaves after the final newline.
    const Case cases[] = {
        {l10n::English, {"1020\t1\t0\t15/01/2026\t1\tJE-1\t-1,234.50", "1020\t2\t0\t03/02/2026\t1\tJE-2\t99.99", ""}},
        {l10n::French,
         {"1020\t1\t0\t15/01/2026\t1\tJE-1\t-1,234.50", "1020\t2\t0\t03/02/2026\t1\tJE-2\t99.99", ""}},
    };
    for (const Case& c : cases) {
        link.Link_language = c.language;
        link.Link_parameter = "1020";
        QString dragged, one;
        runDisplay([&](QWidget* form) {
            // Page 2 is the lines grid.
            child<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
            auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid2");
            ASSERT_EQ(grid->model()->rowCount(), 2);
            // A Ctrl press drags every line of the account. The plain press that follows drags
            // only row 1, with its newline.
            pressRow(grid, 1, Qt::ControlModifier);
            dragged = child<QPlainTextEdit>(form, "olelines")->toPlainText();
            pressRow(grid, 1, Qt::NoModifier);
            one = child<QPlainTextEdit>(form, "olelines")->toPlainText();
        });
        EXPECT_EQ(dragged.split('\n'), c.lines);
        EXPECT_EQ(one, c.lines[1] + '\n');
    }
}

TEST_F(Rn47Test, CtrlDragOfTheAccountListGivesEveryAccountEndingWithATab)
{
    // The number of accounts in the installed chart.
    const size_t accounts = rows(companyFolder(1), "glm").size();
    QString dragged, one;
    runDisplay([&](QWidget* form) {
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        // A Ctrl press walks the whole chart and leaves it on the first account, 1010, whichever
        // row was pressed.
        pressRow(grid, 2, Qt::ControlModifier);
        dragged = child<QPlainTextEdit>(form, "olelines")->toPlainText();
        EXPECT_EQ(shownAccount(form), "1010"); // back on the first account
        // A plain press on row 1 drags account 1020 as three newline-ended lines.
        pressRow(grid, 1, Qt::NoModifier);
        one = child<QPlainTextEdit>(form, "olelines")->toPlainText();
    });
    QStringList lines = dragged.split('\n');
    // The final newline leaves an empty last piece; removing it leaves one piece per account.
    ASSERT_EQ(lines.takeLast(), "");
    EXPECT_EQ(size_t(lines.size()), accounts);
    EXPECT_EQ(lines.front(), "1010\tBank - operating account\tAsset\t");
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith('\t')) << line.toStdString();
    EXPECT_EQ(one, "1020\nPetty cash\nAsset\n");
}

TEST_F(Rn47Test, AccountOf200000LinesOpensAndScrollsToItsEndReadingOnlyWhatIsShown)
{
    // One account with enough lines that the grid must read them in blocks.
    constexpr int Lines = 200'000;
    {
        db::Owner owner;
        db::Database company(owner, companyFolder(1));
        company.open();
        db::Table gla(company, "gla");
        // All the inserts go into one transaction, committed at the end.
        db::Transaction transaction(company);
        // Periods and references rise with n, so the grid's last line is the last one written.
        char reference[16];
        for (int n = 0; n < Lines; ++n) {
            std::snprintf(reference, sizeof reference, "R%06d", n);
            // Period 1 + n / 15385 rises with n from 1 to 13 (199999 / 15385 = 12), and the
            // reference R%06d rises with it.
            gla.insert({db::Value(1030), db::Value(1 + n / (Lines / 13 + 1)), db::Value(0), db::Value(db::Date(2026, 3, 1)),
                        db::Value(std::string(reference)), db::Value(db::Money::fromRaw(std::int64_t(n) * 100))});
        }
        transaction.commit();
    }
    link.Link_parameter = "1030";
    runDisplay([&](QWidget* form) {
        child<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
        auto* grid = child<kit::TTamborelDBGrid>(form, "DBGrid2");
        auto* model = qobject_cast<db::DatasetModel*>(grid->model());
        ASSERT_NE(model, nullptr);
        // The model reports every row without holding them all. After scrolling to the end, the
        // last reference is read, and the cache stays within MaxCachedRows.
        EXPECT_EQ(model->rowCount(), Lines);
        grid->scrollToBottom();
        // Lets the events queued by the scroll run before the last row is read.
        QTest::qWait(10);
        const QModelIndex last = model->index(Lines - 1, 4);
        EXPECT_EQ(last.data().toString(), "R199999");
        EXPECT_LE(model->cachedRows(), db::DatasetModel::MaxCachedRows);
    });
}

TEST_F(Rn47Test, QuickLinkButtonIsOffInsideAQuickLinkWindow)
{
    bool enabled = false;
    runDisplay([&](QWidget* form) { enabled = child<QPushButton>(form, "SpeedButton3")->isEnabled(); });
    EXPECT_TRUE(enabled);
    QWidget quickLink;
    // Another window that is shown, titled "Lien Rapide", turns the quick-link button off. The
    // button still keeps its English caption.
    quickLink.setWindowTitle("Lien Rapide");
    quickLink.show();
    runDisplay([&](QWidget* form) {
        enabled = child<QPushButton>(form, "SpeedButton3")->isEnabled();
        EXPECT_EQ(child<QPushButton>(form, "SpeedButton3")->text(), "Quick Link");
    });
    EXPECT_FALSE(enabled);
}

} // namespace
} // namespace tamdesk::gl::test
