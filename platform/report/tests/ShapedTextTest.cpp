// Text shaped once by layout: the widths that place it are those of the whole string, the glyphs
// painted into a PDF read back as the same words in the same boxes as text shaped again by the
// painter, and text the painter must shape itself is left to it.
#include "Fixtures.h"
#include "PdfReader.h"

#include "report/FontTable.h"
#include "report/Layout.h"
#include "report/PdfObjects.h"
#include "report/PaintedSink.h"
#include "report/ShapedText.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace tamdesk::report::test {
namespace {

const FontSpec sans{QStringLiteral("Arial"), 10};
const FontSpec serifBold{QStringLiteral("Times New Roman"), 12, true};
const FontSpec monoItalic{QStringLiteral("Courier New"), 9, false, true};

TEST(ShapedText, WidthIsTheWholeStringsAdvanceTrailingBlanksIncluded)
{
    ensureApplication();
    for (const FontSpec& spec : {sans, serifBold, monoItalic}) {
        const QFont font = FontTable::font(spec);
        const QFontMetricsF metrics(font, FontTable::measureDevice());
        const LineShaper shaper(spec, font);
        for (const QString& text : {QStringLiteral("Transaction total"), QStringLiteral("(12,345.67)"),
                                    QStringLiteral("1 234,56 $"), QStringLiteral("Écriture de régularisation  "),
                                    QStringLiteral("  Dépôt"), QStringLiteral("fi fl ffi W.A. AVA Tj"),
                                    QStringLiteral("2026-01-31")}) {
            const auto line = shaper.shape(text);
            ASSERT_TRUE(line) << text.toStdString();
            EXPECT_EQ(line->width, metrics.horizontalAdvance(text)) << spec.family.toStdString() << ": " << text.toStdString();
        }
    }
}

// What text layout makes of a line: its glyphs and their positions along the baseline.
std::pair<QList<quint32>, QList<QPointF>> laidOutGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font, FontTable::measureDevice());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        glyphs += run.glyphIndexes();
        for (const QPointF& position : run.positions())
            positions.append(QPointF(position.x(), position.y() - line.ascent()));
    }
    return {glyphs, positions};
}

// Lines of the characters taken as simple, in pairs and runs a font might join or space as a pair,
// and each such character the font has between letters, get the glyphs and positions of full shaping.
TEST(ShapedText, SimpleTextGetsTheGlyphsAndPositionsOfFullShaping)
{
    ensureApplication();
    for (const FontSpec& spec : {sans, serifBold, monoItalic}) {
        const QFont font = FontTable::font(spec);
        const LineShaper shaper(spec, font);
        const auto expectFullShaping = [&](const ShapedText& line) {
            const auto [glyphs, positions] = laidOutGlyphs(font, line.text);
            EXPECT_EQ(line.glyphs, glyphs) << spec.family.toStdString() << ": " << line.text.toStdString();
            EXPECT_EQ(line.positions, positions) << spec.family.toStdString() << ": " << line.text.toStdString();
        };
        for (const QString& text : {QStringLiteral("fi fl ff ffi ffl ft st Th"), QStringLiteral("AV Ta To Wa Yo LT P. r, y."),
                                    QStringLiteral("« Œuvre » façade, naïve, cœur, Ÿ ½ ¼ ° ± × ÷ µ ß")}) {
            const auto line = shaper.shape(text);
            ASSERT_TRUE(line) << text.toStdString();
            expectFullShaping(*line);
        }
        int shaped = 0;
        for (char16_t u = 0x20; u < 0x250; ++u) {
            if ((u >= 0x7F && u < 0xA0) || u == 0xAD)
                continue;
            const auto line = shaper.shape(QStringLiteral("fi") + QChar(u) + QStringLiteral("Va"));
            if (line) {
                expectFullShaping(*line);
                ++shaped;
            }
        }
        EXPECT_GT(shaped, 300) << spec.family.toStdString();
    }
}

TEST(ShapedText, TextThePainterMustShapeItselfIsNotShaped)
{
    ensureApplication();
    struct Case {
        const char* what;
        FontSpec spec;
        QString text;
    };
    FontSpec underlined = sans;
    underlined.underline = true;
    for (const Case& c : {Case{"empty", sans, QString()}, Case{"tab", sans, QStringLiteral("a\tb")},
                          Case{"line break", sans, QStringLiteral("one\ntwo")},
                          Case{"soft hyphen", sans, QStringLiteral("régulari\u00ADsation")},
                          Case{"combining accent", sans, QStringLiteral("de\u0301po\u0302t")},
                          Case{"right to left", sans, QStringLiteral("שלום")},
                          Case{"underlined font", underlined, QStringLiteral("Total")}})
        EXPECT_FALSE(LineShaper(c.spec, FontTable::font(c.spec)).shape(c.text)) << c.what;
}

// Keeps the laid-out pages, with or without the glyphs layout shaped.
class KeptPages : public PageSink {
public:
    explicit KeptPages(bool keepGlyphs) : keepGlyphs_(keepGlyphs) {}
    void page(Page&& page) override
    {
        if (!keepGlyphs_)
            for (PageItem& item : page.items)
                item.shaped = {};
        pages.push_back(std::move(page));
    }
    std::vector<Page> pages;

private:
    bool keepGlyphs_;
};

QString paintToPdf(ReportDefinition& report, bool keepGlyphs, const QString& file)
{
    KeptPages kept(keepGlyphs);
    layoutReport(report, kept);
    QPdfWriter writer(file);
    PaintedSink painted(writer);
    painted.begin(report);
    for (Page& page : kept.pages)
        painted.page(std::move(page));
    painted.end(true);
    return file;
}

// Both PDFs read back as the same words (at least `words` of them) in the same boxes, and as the
// same page texts.
void expectSameReading(const QString& file, const QString& reference, size_t words)
{
    const auto read = pdfWords(file);
    const auto expected = pdfWords(reference);
    ASSERT_GT(expected.size(), words);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t n = 0; n < read.size(); ++n) {
        EXPECT_EQ(read[n].text, expected[n].text);
        EXPECT_EQ(read[n].box, expected[n].box) << read[n].text.toStdString();
    }
    EXPECT_EQ(pdfPageTexts(file), pdfPageTexts(reference));
}

TEST(ShapedText, GlyphsFromLayoutReadBackAsTheTextShapedByThePainter)
{
    ensureApplication();
    QTemporaryDir folder;
    // Right-aligned sums, a stretching memo cut into lines, page numbers placed after layout.
    LedgerReport ledger;
    ledger.accounts.append({QStringLiteral("1000"), QStringLiteral("Encaisse — compte général")});
    ledger.accounts.append({QStringLiteral("2000"), QStringLiteral("Fournisseurs")});
    for (int n = 1; n <= 40; ++n)
        ledger.lines.append({n % 3 == 0 ? QStringLiteral("2000") : QStringLiteral("1000"),
                             QStringLiteral("Écriture %1 : dépôt reçu du client, réf. W-%2 ").arg(n).arg(n * 37),
                             money(n % 2 ? "1234.56" : "-78.90")});

    const QString shapedOnce = paintToPdf(ledger.report, true, folder.filePath(QStringLiteral("once.pdf")));
    const QString shapedAgain = paintToPdf(ledger.report, false, folder.filePath(QStringLiteral("again.pdf")));

    expectSameReading(shapedOnce, shapedAgain, 100);
}

// A text item as layout places it: its box, its baseline start (right-aligned ones end at the box's
// right edge) and, unless the painter is to shape it again, the glyphs shaped for it.
PageItem placedText(const QString& text, const FontSpec& font, QRectF box, bool rightAligned, bool keepGlyphs)
{
    const QFont qfont = FontTable::font(font);
    const auto shaped = LineShaper(font, qfont).shape(text);
    const double width = QFontMetricsF(qfont, FontTable::measureDevice()).horizontalAdvance(text) / FontTable::measureScale;
    const double ascent = QFontMetricsF(qfont, FontTable::measureDevice()).ascent() / FontTable::measureScale;
    PageItem item;
    item.rect = box;
    item.text = text;
    item.font = font;
    item.origin = QPointF(rightAligned ? box.right() - width : box.left(), box.top() + ascent);
    item.clipped = width > box.width();
    if (keepGlyphs)
        item.shaped.shaped = shaped;
    return item;
}

// Ledger lines down a page: columns in one font (dates, numbers, a memo, amounts right-aligned at
// several places), a bold column among them, a memo cut at its box, a rule between two columns.
Page ledgerPage(bool keepGlyphs)
{
    Page page;
    page.number = 1;
    page.size = QSizeF(inches(8.5), inches(11));
    for (int row = 0; row < 40; ++row) {
        const double top = 0.5 + row * 0.25;
        const auto at = [&](double left, double width) { return box(left, top, width, 0.2); };
        const QString amount = QStringLiteral("%L1").arg(1234.5 * (row + 1) * (row % 3 ? 1 : -7.31), 0, 'f', 2);
        page.items.push_back(placedText(QStringLiteral("%1/03/2026").arg(row % 28 + 1, 2, 10, QLatin1Char('0')), sans,
                                        at(0.5, 0.9), false, keepGlyphs));
        page.items.push_back(placedText(QString::number(row % 7), sans, at(1.5, 0.3), false, keepGlyphs));
        page.items.push_back(placedText(QStringLiteral("E%1").arg(row * 4517 % 99991), sans, at(1.875, 0.625), false, keepGlyphs));
        if (row % 5 == 0)
            page.items.push_back(placedText(QStringLiteral("Adjusted"), serifBold, at(2.55, 0.8), false, keepGlyphs));
        page.items.push_back(placedText(row % 4 == 0 ? QStringLiteral("Écriture générée pour le dépôt du client W-%1").arg(row)
                                                     : QStringLiteral("Generated entry"),
                                        sans, at(3.4, 1.6), false, keepGlyphs));
        if (row % 6 == 0) {
            PageItem rule;
            rule.kind = PageItem::Kind::Shape;
            rule.rect = at(5.05, 0.1);
            page.items.push_back(rule);
        }
        page.items.push_back(placedText(amount, sans, at(5.2, 1.2), true, keepGlyphs));
        page.items.push_back(placedText(amount, sans, at(6.5 + row % 3 * 0.013, 1.4), true, keepGlyphs));
    }
    return page;
}

QString paintPage(const Page& page, const QString& file)
{
    QPdfWriter writer(file);
    PaintedSink painted(writer);
    ReportDefinition report(QStringLiteral("Ledger"));
    painted.begin(report);
    painted.paint(page);
    painted.end(true);
    return file;
}

// The text objects (BT ... ET) of a PDF's page contents.
int textObjects(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = pdf.readAll();
    const pdf::PdfDocument document(bytes);
    int count = 0;
    for (const int number : document.objectNumbers()) {
        const pdf::IndirectObject object = document.object(number);
        if (!object.hasStream || !object.value.contains("/FlateDecode") || object.value.contains("/Length1")
            || object.value.contains("/Subtype"))
            continue;
        // qUncompress wants the expected size in front; it grows its buffer past a short guess.
        const QByteArray sized = QByteArray::fromHex("00010000") + object.stream.toByteArray();
        count += int(qUncompress(sized).count("\nBT\n"));
    }
    return count;
}

// The columns of a line that share a font and a baseline are painted as one run of glyphs: a PDF
// reader finds every word where the painter's own shaping puts it, and the page holds fewer text
// objects than it has texts.
TEST(ShapedText, ColumnsOfALinePaintedTogetherReadBackAsEachTextOnItsOwn)
{
    ensureApplication();
    QTemporaryDir folder;
    const QString together = paintPage(ledgerPage(true), folder.filePath(QStringLiteral("together.pdf")));
    const QString apart = paintPage(ledgerPage(false), folder.filePath(QStringLiteral("apart.pdf")));

    expectSameReading(together, apart, 300);
    const Page page = ledgerPage(true);
    const int texts = int(std::count_if(page.items.begin(), page.items.end(),
                                        [](const PageItem& item) { return item.kind == PageItem::Kind::Text; }));
    EXPECT_EQ(textObjects(apart), texts);
    EXPECT_LT(textObjects(together), texts * 2 / 3);
}

} // namespace
} // namespace tamdesk::report::test
