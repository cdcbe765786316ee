// The layout rules without a database: units, bands, code lists and the printed element of a row.
#include "LayoutCodes.h"
#include "LayoutPrint.h"
#include "LayoutUnits.h"

#include "core/MoneyMetaType.h"
#include "report/MemorySource.h"
#include "report/ReportDefinition.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::formlayout;

TEST(LayoutUnits, LinesFollowTheScreenAndPositionsAlways96ToTheInch)
{
    struct Case {
        double dpi;
        int top;
        double line;
    };
    // Each expected line is top divided by dpi, and converting it back must give the same whole
    // pixel, zero included.
    for (const Case& c : {Case{96, 48, 0.5}, Case{120, 48, 0.4}, Case{96, 0, 0.0}, Case{120, 120, 1.0}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_DOUBLE_EQ(lineFromTop(c.top, c.dpi), c.line);
        EXPECT_EQ(topFromLine(lineFromTop(c.top, c.dpi), c.dpi), c.top);
    }
    // Left edges must come back exactly, odd ones such as 1 and 1099 included.
    for (int left : {0, 1, 48, 96, 150, 1099}) {
        SCOPED_TRACE(left);
        EXPECT_EQ(leftFromPosition(positionFromLeft(left)), left);
    }
    EXPECT_DOUBLE_EQ(positionFromLeft(96), 1.0);
    EXPECT_EQ(topFromLine(0.5, 120), 60); // the same line is further down on a denser screen
    EXPECT_EQ(sectionPixels(3.6, 96), 345);
    EXPECT_EQ(sectionPixels(3.6, 120), 432);
}

// Statements and documents read a band by its first letter in either case, so "entête" and "E" are
// headers and "B" and "F" are footers; a digit names nothing for them. Cheques use 1, 2 and 3
// instead, "3x" still being the footer, and a letter names nothing there. An empty band never
// names a section.
TEST(LayoutBands, FirstCharacterNamesTheSection)
{
    struct Case {
        FormKind kind;
        const char* band;
        std::optional<Section> section;
    };
    const Case cases[] = {
        {FormKind::Statement, "H", Section::Header}, {FormKind::Statement, "h", Section::Header},
        {FormKind::Statement, "E", Section::Header}, {FormKind::Document, "entête", Section::Header},
        {FormKind::Statement, "d", Section::Detail}, {FormKind::Document, "B", Section::Footer},
        {FormKind::Statement, "f", Section::Footer}, {FormKind::Statement, "X", std::nullopt},
        {FormKind::Statement, "", std::nullopt},     {FormKind::Statement, "1", std::nullopt},
        {FormKind::Cheque, "1", Section::Header},    {FormKind::Cheque, "2", Section::Detail},
        {FormKind::Cheque, "3x", Section::Footer},   {FormKind::Cheque, "H", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(sectionOfBand(c.kind, c.band), c.section);
    }
    // A written statement row gets the capital letter, a cheque row the digit.
    EXPECT_EQ(bandOfSection(FormKind::Statement, Section::Detail), "D");
    EXPECT_EQ(bandOfSection(FormKind::Cheque, Section::Footer), "3");
    // Statement details and cheque footers (the second stub, once per invoice) repeat per data
    // row, while the cheque's own detail section does not.
    EXPECT_TRUE(printsPerDetailRow(FormKind::Statement, Section::Detail));
    EXPECT_TRUE(printsPerDetailRow(FormKind::Cheque, Section::Footer));
    EXPECT_FALSE(printsPerDetailRow(FormKind::Cheque, Section::Detail));
}

// Texts are compared character for character, trailing spaces included. Language 10 gives the
// English texts and 21062 the French ones, and each text starts with its code padded to two
// digits.
TEST(LayoutCodes, ListsInBothLanguagesVerbatim)
{
    EXPECT_EQ(layoutCodes(FormKind::Statement).size(), 33u);
    EXPECT_EQ(layoutCodes(FormKind::Cheque).size(), 18u);
    EXPECT_EQ(layoutCodes(FormKind::Document).size(), 68u);
    struct Case {
        FormKind kind;
        int language;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {FormKind::Statement, 10, 21, "21- Transaction credit "},
        {FormKind::Statement, 21062, 15, "15- Code de territoire du client "},
        {FormKind::Statement, 21062, 32, "32- Montant de l'intéret"},
        {FormKind::Cheque, 21062, 3, "03- Addresse 1 "},
        {FormKind::Cheque, 10, 18, "18- Descriptive amount"},
        {FormKind::Document, 21062, 1, "01- Numéro document "},
        {FormKind::Document, 10, 68, "68- Ship to country"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts at index 0 while codes start at 1.
        EXPECT_EQ(codeTexts(c.kind, c.language).at(c.code - 1), QString::fromUtf8(c.text));
    }
    // Besides its text, a code carries the field it reads and whether its value is right-aligned:
    // cheque code 17 is, 16 is not.
    EXPECT_EQ(findCode(FormKind::Cheque, 17)->field, "Chequen_montant");
    EXPECT_TRUE(findCode(FormKind::Cheque, 17)->right);
    EXPECT_FALSE(findCode(FormKind::Cheque, 16)->right);
    EXPECT_TRUE(findCode(FormKind::Document, 54)->right);
}

// A label's code is its first two characters read as a number, dash or not: "1 Main St" gives 1. A
// number that is not one of the statement's 33 codes, such as 34 or 00, or a label not starting
// with a digit, gives no code.
TEST(LayoutCodes, CodeOfALabelIsItsFirstTwoCharacters)
{
    struct Case {
        const char* text;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"09- Client name", 9}, {"07 Total", 7},   {"Total", std::nullopt}, {"34- Nothing", std::nullopt},
        {"1 Main St", 1},       {"~", std::nullopt}, {"", std::nullopt},    {"00", std::nullopt},
        {"06- Code postal de la compagni", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(labelCode(FormKind::Statement, QString::fromUtf8(c.text)), c.code);
    }
}

namespace {

// One report with two in-memory sources, "client" with name and territory columns and "line" with
// a cheque amount. Every test puts its items in the detail band whatever their section, since only
// the items are checked.
struct PrintFixture {
    report::ReportDefinition report;
    report::MemorySource clients{{"Cli_name", "Cli_terr"}};
    report::MemorySource lines{{"Cheque_montant"}};
    // Bound to the report's detail band; it must stay declared after report, since members are
    // built in declaration order.
    report::Band& band = report.detail();

    // The source lookup maps "client" and "line" to the fixture's sources and any other name to
    // null, so codes of other data find no source. The lambda captures this, so the rules must not
    // outlive the fixture.
    PrintRules rules(FormKind kind)
    {
        PrintRules r;
        r.kind = kind;
        r.source = [this](const QString& data) -> report::DataSource* {
            if (data == "client")
                return &clients;
            if (data == "line")
                return &lines;
            return nullptr;
        };
        return r;
    }
};

} // namespace

TEST(LayoutPrint, RowsBecomeDataTextsOrFixedTextsWithTheirFonts)
{
    PrintFixture f;
    const auto rules = f.rules(FormKind::Statement);
    addLayoutLabel(f.band, {"09- Client name", Section::Header, 0.5, 1.0, LabelFont{1, 12, 0}}, rules);
    addLayoutLabel(f.band, {"Total", Section::Header, 1.25, 2.0, LabelFont{2, 10, 150}}, rules);
    addLayoutLabel(f.band, {"20- Transaction debit", Section::Detail, 0.75, 5.0, std::nullopt}, rules);
    addLayoutLabel(f.band, {"15- Client territory code", Section::Footer, 0.1, 3.0, LabelFont{7, 9, 0}}, rules);
    addLayoutLabel(f.band, {"01- Company name", Section::Header, 0.2, 0.2, LabelFont{}}, rules);

    const auto& items = f.band.items();
    ASSERT_EQ(items.size(), 5u);
    const report::ReportItem& name = *items[0];
    EXPECT_EQ(name.kind, report::ReportItem::Kind::CalcText);
    // The row is added after the item was built: a data text reads its source on the current row
    // when its expression is evaluated, so the cursor is moved to the first row beforehand.
    f.clients.append({"Dupont & fils", "EST"});
    f.clients.first();
    EXPECT_EQ(name.expression(), "Dupont & fils");
    EXPECT_EQ(name.geometry.topLeft(), QPointF(96, 48));
    EXPECT_TRUE(name.autoSize);
    EXPECT_TRUE(name.font->bold);
    EXPECT_FALSE(name.font->underline);
    EXPECT_EQ(name.font->pointSize, 12);

    const report::ReportItem& total = *items[1];
    EXPECT_EQ(total.kind, report::ReportItem::Kind::Label);
    EXPECT_EQ(total.caption, "Total");
    EXPECT_EQ(total.geometry.topLeft(), QPointF(192, 120));
    EXPECT_EQ(total.geometry.width(), 150);
    EXPECT_FALSE(total.autoSize);
    EXPECT_TRUE(total.font->underline);
    EXPECT_FALSE(total.font->bold);

    // A detail label prints at the top of each row; the debit has no source here, so it prints
    // nothing rather than its caption.
    EXPECT_EQ(items[2]->geometry.top(), 0);
    EXPECT_EQ(items[2]->caption, "");
    // A code whose field the data names otherwise reads the field of the same meaning; an unknown
    // style is normal.
    EXPECT_EQ(items[3]->expression(), "EST");
    EXPECT_FALSE(items[3]->font->bold || items[3]->font->underline);
    // Code 01 comes out as a fixed label here, unlike the client name.
    EXPECT_EQ(items[4]->kind, report::ReportItem::Kind::Label);
}

TEST(LayoutPrint, ChequeDataTextsStart73PixelsWideAndRightAlignedByTheirCode)
{
    PrintFixture f;
    const auto rules = [&] {
        auto r = f.rules(FormKind::Cheque);
        r.dataWidth = 73;
        return r;
    }();
    addLayoutLabel(f.band, {"12- Invoice amount", Section::Footer, 0.5, 4.0, LabelFont{0, 10, 200}}, rules);
    f.lines.append({QVariant::fromValue(db::Money::fromText("1234.5"))});
    f.lines.first();
    EXPECT_EQ(f.band.items()[0]->expression(), "1,234.50");
    // A fixed text in the cheque's own section keeps its width of 200 and its line: 0.5 × 96 = 48
    // pixels down.
    addLayoutLabel(f.band, {"PAY", Section::Detail, 0.5, 0.25, LabelFont{0, 10, 200}}, rules);
    const auto& items = f.band.items();
    EXPECT_EQ(items[0]->geometry, QRectF(384, 0, 73, items[0]->geometry.height()));
    EXPECT_EQ(items[0]->alignment, Qt::AlignRight);
    EXPECT_TRUE(items[0]->autoSize); // grows to the left with a longer amount, never cut
    EXPECT_EQ(items[1]->geometry.width(), 200); // fixed texts keep their stored width
    EXPECT_FALSE(items[1]->autoSize);
    EXPECT_EQ(items[1]->geometry.top(), 48);    // the cheque itself keeps its lines
}

// A second-stub label prints at the top of each invoice line; a fixed text there keeps its stored
// line only when the rules say so (the cheque printer), never a data text.
TEST(LayoutPrint, SecondStubLabelsAtTheTopOfEachLineUnlessFixedTextsKeepTheirLine)
{
    const struct {
        const char* text;
        bool fixedTextsKeepLine;
        double top;
    } cases[] = {
        {"12- Invoice amount", false, 0},
        {"12- Invoice amount", true, 0},
        {"Paid", false, 0},
        {"Paid", true, 28.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.fixedTextsKeepLine ? ", keeping" : ""));
        PrintFixture f;
        auto rules = f.rules(FormKind::Cheque);
        rules.fixedTextsKeepLine = c.fixedTextsKeepLine;
        addLayoutLabel(f.band, {c.text, Section::Footer, 0.3, 1.0, LabelFont{}}, rules);
        EXPECT_DOUBLE_EQ(f.band.items()[0]->geometry.top(), c.top);
    }
}

TEST(LayoutPrint, PictureAtItsPlaceAndAnUnreadablePictureIsLeftOut)
{
    PrintFixture f;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    addLayoutPicture(f.band, {0.5, 1.0, "logo.png", png});
    addLayoutPicture(f.band, {0.5, 1.0, "broken.bmp", "not a picture"});
    ASSERT_EQ(f.band.items().size(), 1u);
    EXPECT_EQ(f.band.items()[0]->geometry, QRectF(96, 48, 40, 20));
}

// Length 11 and width 8.5 give a portrait page of 8.5 × 96 = 816 by 11 × 96 = 1056 pixels. A width
// of 8.51 on a length of 8.5 gives landscape, and the size still puts the width first. It is
// compared within a tolerance because these products are not exact.
TEST(LayoutPrint, PageFromThePageRow)
{
    report::ReportDefinition report;
    applyPage(report, {11, 8.5, 1, 1, 1});
    EXPECT_EQ(report.page.orientation, QPageLayout::Portrait);
    EXPECT_EQ(report.page.pageSize(), QSizeF(816, 1056));
    applyPage(report, {8.5, 8.51, 1, 1, 1});
    EXPECT_EQ(report.page.orientation, QPageLayout::Landscape);
    EXPECT_NEAR(report.page.pageSize().width(), 8.51 * 96, 1e-9);
    EXPECT_NEAR(report.page.pageSize().height(), 8.5 * 96, 1e-9);
}
