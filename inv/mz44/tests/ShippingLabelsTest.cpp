// Sheets of shipping labels read back from their PDF with word positions (pdftotext -bbox), in
// folders and on the server: document labels three across and an inch high with each setting on
// its line, the ship-to name under "Client Name", a label per document line once a line setting
// has a line, which lines get no label, the number range as text with blank ends open, and no page
// for no document.
#include "ShippingLabels.h"

#include "DocumentCompany.h"
#include "PdfReader.h"

#include "report/Run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tamdesk::inv::test {
namespace {

using db::Value;
using report::test::PdfWord;

constexpr double LinePoints = 12;    // a sixth of an inch
constexpr double IndentPoints = 7.2; // a tenth of an inch
constexpr double Tolerance = 2.5;

class ShippingLabelsTest : public DocumentCompanyTest {
protected:
    void SetUp() override
    {
        DocumentCompanyTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* number : {"101", "102", "103", "104"})
            addShipTo("1", number, "C1");
        addShipTo("2", "105", "C1");
    }

    // A document whose ship-to block names the number: "Ship101", "Dock101", "City101".
    void addShipTo(const char* type, const char* number, const char* client)
    {
        const std::string n = number;
        insert("fahdr", {{"Fahdr_doc", Value(type)}, {"Fahdr_invoice", Value(n)}, {"Fahdr_client", Value(client)},
                         {"Fahdr_shp_nom", Value("Ship" + n)}, {"Fahdr_shp_adr1", Value("Dock" + n)},
                         {"Fahdr_shp_city", Value("City" + n)}, {"Fahdr_po", Value("PO" + n)}});
    }

    void addLine(const char* type, const char* number, const char* lineCode, const char* item, const char* desc,
                 double price)
    {
        insert("fadet", {{"Fadet_doc", Value(type)}, {"Fadet_invoice", Value(number)}, {"Fadet_line_code", Value(lineCode)},
                         {"Fadet_item_code", Value(item)}, {"Fadet_desc", Value(desc)}, {"Fadet_price", Value(price)}});
    }

    // Invoice number on line 1, ship-to name on 2, its first address line on 3, city on 4.
    static ShippingLabelChoice addressChoice()
    {
        ShippingLabelChoice choice;
        choice.type = "1";
        choice.lines = {{1, 1}, {5, 2}, {6, 3}, {8, 4}};
        choice.across = 3;
        choice.linesPerLabel = 6;
        return choice;
    }

    // The words of the sheet, none when nothing printed.
    std::vector<PdfWord> printed(const ShippingLabelChoice& choice)
    {
        auto sheet = buildShippingLabels(company, choice);
        const QString pdf = folder_.filePath("labels.pdf");
        QFile::remove(pdf);
        pages = report::runToPdf(sheet->report, pdf).result.pageCount;
        // With TAMDESK_SNAPSHOT_DIR set, each sheet is kept there to be looked at.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty() && pages > 0)
            QFile::copy(pdf, QDir(snapshots).filePath(QStringLiteral("%1-%2.pdf")
                                                          .arg(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                                          .arg(++sheets_)));
        return QFile::exists(pdf) && pages > 0 ? report::test::pdfWords(pdf) : std::vector<PdfWord>{};
    }

    static QStringList texts(const std::vector<PdfWord>& words)
    {
        QStringList all;
        for (const PdfWord& word : words)
            all << word.text;
        return all;
    }

    static void expectAt(const std::vector<PdfWord>& words, const QString& text, double left, double top)
    {
        const PdfWord word = report::test::findWord(words, text);
        EXPECT_NEAR(word.box.left(), left, Tolerance) << text.toStdString();
        EXPECT_NEAR(word.box.top(), top, Tolerance) << text.toStdString();
    }

    QTemporaryDir folder_;
    int pages = 0;
    int sheets_ = 0;
};

TEST_F(ShippingLabelsTest, DocumentLabelsThreeAcrossAnInchHighEachSettingOnItsLine)
{
    const std::vector<PdfWord> words = printed(addressChoice());
    EXPECT_EQ(pages, 1);
    constexpr double Margin = 0.39 * 72;
    constexpr double LabelWidth = (8.5 - 2 * 0.39) * 72 / 3;
    const double left = Margin + IndentPoints;
    // Line 1 is a sixth of an inch down: nothing prints at the very top of a label.
    expectAt(words, "101", left, Margin + LinePoints);
    expectAt(words, "Ship101", left, Margin + 2 * LinePoints);
    expectAt(words, "Dock101", left, Margin + 3 * LinePoints);
    expectAt(words, "City101", left, Margin + 4 * LinePoints);
    expectAt(words, "102", left + LabelWidth, Margin + LinePoints);
    expectAt(words, "103", left + 2 * LabelWidth, Margin + LinePoints);
    // Six lines make a label an inch high: the fourth label starts the second row.
    expectAt(words, "104", left, Margin + 72 + LinePoints);
    const QStringList all = texts(words);
    EXPECT_FALSE(all.contains("105")) << "an order is no invoice";
    EXPECT_FALSE(all.contains("C1")) << "\"Client Name\" prints the ship-to name, not the client's code";
    EXPECT_FALSE(all.contains("PO101")) << "a setting without a line is not printed";
}

TEST_F(ShippingLabelsTest, ALineForAProductDescriptionOrPriceGivesALabelPerDocumentLine)
{
    addLine("1", "101", "AB ", "X1", "Blue widget", 10);
    addLine("1", "101", "", "", "Thank you", 0);       // text alone: no label
    addLine("1", "101", "AB ", "", "Freight", 5);       // no item code, but a price
    addLine("1", "102", "AC ", "X9", "Free sample", 0); // a product without a price
    addLine("2", "105", "AB ", "X1", "Ordered widget", 10);
    struct Case {
        int setting;
        QStringList shown;
    };
    const Case cases[] = {{2, {"X1", "X9"}}, {3, {"Blue", "Freight", "Free"}}, {4, {"$10.00", "$5.00", "$0.00"}}};
    for (const Case& c : cases) {
        ShippingLabelChoice choice = addressChoice();
        choice.lines[c.setting] = 5;
        const QStringList all = texts(printed(choice));
        EXPECT_EQ(all.count("101"), 2) << c.setting << ": a label for each line of 101 that names a product or has a price";
        EXPECT_EQ(all.count("102"), 1) << c.setting;
        EXPECT_EQ(all.count("Ship101"), 2) << c.setting << ": the document's ship-to block on each of its labels";
        EXPECT_FALSE(all.contains("103")) << c.setting << ": a document without lines gets no line label";
        EXPECT_FALSE(all.contains("Thank")) << c.setting;
        EXPECT_FALSE(all.contains("Ordered")) << c.setting;
        for (const QString& text : c.shown)
            EXPECT_TRUE(all.contains(text)) << c.setting << " " << text.toStdString();
    }
    // Line labels keep half an inch of margin.
    ShippingLabelChoice choice = addressChoice();
    choice.lines[2] = 5;
    expectAt(printed(choice), "101", 0.5 * 72 + IndentPoints, 0.5 * 72 + LinePoints);
}

TEST_F(ShippingLabelsTest, TheNumberRangeComparesTextWithBlankEndsOpen)
{
    for (const char* number : {"9", "10", "95"})
        addShipTo("1", number, "C1");
    struct Case {
        const char* from;
        const char* to;
        QStringList printed;
    };
    const Case cases[] = {
        {"9", "", {"9", "95"}},                               // "10" and "101" lie before "9"
        {" 9 ", "   ", {"9", "95"}},                          // blanks around a number and a blank end
        {"", "102", {"10", "101", "102"}},
        {"102", "9", {"102", "103", "104", "9"}},
        {"9", "12", {}},                                      // inverted: nothing
        {"", "", {"10", "101", "102", "103", "104", "9", "95"}},
    };
    for (const Case& c : cases) {
        ShippingLabelChoice choice = addressChoice();
        choice.lines = {{1, 1}};
        choice.across = 1;
        choice.fromNumber = c.from;
        choice.toNumber = c.to;
        EXPECT_EQ(texts(printed(choice)), c.printed) << "[" << c.from << "] [" << c.to << "]";
        EXPECT_EQ(pages, c.printed.isEmpty() ? 0 : 1);
    }
}

TEST_F(ShippingLabelsTest, ASettingOnTheLabelsLastLineWouldPrintOnTheNextLabelAndIsLeftOut)
{
    ShippingLabelChoice choice = addressChoice();
    choice.lines = {{1, 5}, {5, 6}, {6, 7}};
    const QStringList all = texts(printed(choice));
    EXPECT_TRUE(all.contains("101"));
    EXPECT_FALSE(all.contains("Ship101"));
    EXPECT_FALSE(all.contains("Dock101"));
}

TEST_F(ShippingLabelsTest, OrderLabelsPrintTheOrdersOnly)
{
    ShippingLabelChoice choice = addressChoice();
    choice.type = "2";
    EXPECT_EQ(texts(printed(choice)), QStringList({"105", "Ship105", "Dock105", "City105"}));
    choice.type = "3";
    EXPECT_TRUE(printed(choice).empty());
    EXPECT_EQ(pages, 0);
}

} // namespace
} // namespace tamdesk::inv::test
