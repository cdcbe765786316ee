// Sheets of labels read back from their PDF with word positions (pdftotext -bbox), in folders and on
// the server: each item on its line a sixth of an inch apart and a tenth of an inch in, labels an
// inch high three across, the minimum balance, an item below the label's last line, the supplier
// labels blank without lines, no page for an empty selection.
#include "arap/labels/LabelSheet.h"
#include "ListCompany.h"
#include "PdfReader.h"

#include "report/Run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tamdesk::arap::test {
namespace {

using report::test::PdfWord;

constexpr double MarginPoints = 0.39 * 72;
constexpr double LinePoints = 12;       // a sixth of an inch
constexpr double IndentPoints = 7.2;    // a tenth of an inch
constexpr double LabelWidthPoints = (8.5 - 2 * 0.39) * 72 / 3;
constexpr double Tolerance = 2.5;

class LabelSheetTest : public ListCompanyTest {
protected:
    // The words of the sheet, none when nothing printed.
    std::vector<PdfWord> printed(const LabelKind& kind, const LabelSelection& selection, const LabelFormat& format)
    {
        auto sheet = buildLabels(company, kind, selection, format);
        const QString pdf = folder_.filePath("labels.pdf");
        QFile::remove(pdf);
        const report::Outcome outcome = report::runToPdf(sheet->report, pdf);
        pages = outcome.result.pageCount;
        // With TAMDESK_SNAPSHOT_DIR set, each sheet is kept there to be looked at.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty() && pages > 0)
            QFile::copy(pdf, QDir(snapshots).filePath(QString::fromStdString(
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf"));
        return QFile::exists(pdf) && pages > 0 ? report::test::pdfWords(pdf) : std::vector<PdfWord>{};
    }

    // Name on line 1, address 1 on 2, city on 3, postal code on 4; the code as at the first run.
    static LabelFormat addressFormat()
    {
        LabelFormat format{3, 6, firstRunStates(clientLabels())};
        format.items[1] = {true, 1};
        format.items[3] = {true, 2};
        format.items[5] = {true, 3};
        format.items[6] = {true, 4};
        return format;
    }

    static bool has(const std::vector<PdfWord>& words, const QString& text)
    {
        return std::any_of(words.begin(), words.end(), [&](const PdfWord& word) { return word.text == text; });
    }

    static void expectAt(const std::vector<PdfWord>& words, const QString& text, double left, double top)
    {
        const PdfWord word = report::test::findWord(words, text);
        EXPECT_NEAR(word.box.left(), left, Tolerance) << text.toStdString();
        EXPECT_NEAR(word.box.top(), top, Tolerance) << text.toStdString();
    }

    QTemporaryDir folder_;
    int pages = 0;
};

TEST_F(LabelSheetTest, EachItemPrintsOnItsLineOfAnInchHighLabelThreeAcross)
{
    const std::vector<PdfWord> words = printed(clientLabels(), {}, addressFormat());
    EXPECT_EQ(pages, 1);
    const double left = MarginPoints + IndentPoints;
    const double top = MarginPoints;
    // The first label: the code at the top left, then one line each.
    expectAt(words, "C001", left, top);
    expectAt(words, "Alpha", left, top + LinePoints);
    expectAt(words, "12", left, top + 2 * LinePoints);
    expectAt(words, "Montreal", left, top + 3 * LinePoints);
    expectAt(words, "H2X", left, top + 4 * LinePoints);
    // The second and third across, then the fourth under the first, an inch down.
    expectAt(words, "Bravo", left + LabelWidthPoints, top + LinePoints);
    expectAt(words, "C003", left + 2 * LabelWidthPoints, top);
    expectAt(words, "Delta", left, top + 72 + LinePoints);
    expectAt(words, "Foxtrot", left + 2 * LabelWidthPoints, top + 72 + LinePoints);
    // The province was given no line.
    EXPECT_FALSE(has(words, "Quebec"));
}

TEST_F(LabelSheetTest, AnItemBelowTheLabelsLastLineIsCutRatherThanPrintedOnTheNextLabel)
{
    LabelFormat format = addressFormat();
    format.items[8] = {true, 6}; // the country, on a label of six lines
    format.items[7] = {true, 5}; // the province, on the last line
    const std::vector<PdfWord> words = printed(clientLabels(), {}, format);
    EXPECT_FALSE(has(words, "Canada"));
    expectAt(words, "Quebec", MarginPoints + IndentPoints, MarginPoints + 5 * LinePoints);
}

TEST_F(LabelSheetTest, AMinimumBalanceOfZeroLeavesOutNegativeBalances)
{
    insert("cli", {{"Cli_code", db::Value("C007")}, {"Cli_name", db::Value("Golf")},
                   {"Cli_current_bal", db::Value(db::Money::fromText("-0.01"))}});
    insert("cli", {{"Cli_code", db::Value("C008")}, {"Cli_name", db::Value("Hotel")},
                   {"Cli_current_bal", db::Value(db::Money::fromText("25.00"))}});
    LabelSelection selection;
    EXPECT_TRUE(has(printed(clientLabels(), selection, addressFormat()), "Golf"));
    selection.minimumBalance = db::Money::fromText("0");
    const std::vector<PdfWord> words = printed(clientLabels(), selection, addressFormat());
    EXPECT_FALSE(has(words, "Golf"));
    EXPECT_TRUE(has(words, "Hotel"));
    EXPECT_TRUE(has(words, "Alpha")); // no balance is a balance of 0
}

TEST_F(LabelSheetTest, RangesTerritoriesAndTheSalesmanOrderChooseTheLabels)
{
    LabelSelection selection;
    selection.territory = "A??";
    selection.bySalesrep = true;
    selection.fromSalesrep = "S1";
    const std::vector<PdfWord> words = printed(clientLabels(), selection, addressFormat());
    // Territories A, AB and ABC; salesreps S1, S10 and S2 in that order.
    std::vector<QString> codes;
    for (const PdfWord& word : words)
        if (word.text.startsWith("C00"))
            codes.push_back(word.text);
    EXPECT_EQ(codes, (std::vector<QString>{"C001", "C002", "C003"}));
    selection.fromCode = "C009";
    EXPECT_TRUE(printed(clientLabels(), selection, addressFormat()).empty());
    EXPECT_EQ(pages, 0);
}

TEST_F(LabelSheetTest, SupplierLabelsPrintOnlyTheItemsGivenALine)
{
    LabelFormat format{2, 6, firstRunStates(supplierLabels())};
    EXPECT_TRUE(printed(supplierLabels(), {}, format).empty());
    format.items[1] = {true, 1};  // the name
    format.items[10] = {true, 2}; // purchase order required, as the field's text
    LabelSelection selection;
    selection.toCode = "F001";
    const std::vector<PdfWord> words = printed(supplierLabels(), selection, format);
    expectAt(words, "Northern", MarginPoints + IndentPoints, MarginPoints + LinePoints);
    EXPECT_FALSE(has(words, "F001"));
    EXPECT_FALSE(has(words, "Southern"));
}

} // namespace
} // namespace tamdesk::arap::test
