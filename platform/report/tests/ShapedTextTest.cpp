// Text shaped once by layout: the widths that place it are those of the whole string, the glyphs
// painted into a PDF read back as the same words in the same boxes as text shaped again by the
// painter, and text the painter must shape itself is left to it.
#include "Fixtures.h"
#include "PdfReader.h"

#include "report/FontTable.h"
#include "report/Layout.h"
#include "report/PaintedSink.h"
#include "report/ShapedText.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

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
            EXPECT_EQ(line.run.glyphIndexes(), glyphs) << spec.family.toStdString() << ": " << line.text.toStdString();
            EXPECT_EQ(line.run.positions(), positions) << spec.family.toStdString() << ": " << line.text.toStdString();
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

    const auto once = pdfWords(shapedOnce);
    const auto again = pdfWords(shapedAgain);
    ASSERT_GT(again.size(), 100u);
    ASSERT_EQ(once.size(), again.size());
    for (size_t n = 0; n < once.size(); ++n) {
        EXPECT_EQ(once[n].text, again[n].text);
        EXPECT_EQ(once[n].box, again[n].box) << once[n].text.toStdString();
    }
    EXPECT_EQ(pdfPageTexts(shapedOnce), pdfPageTexts(shapedAgain));
}

} // namespace
} // namespace tamdesk::report::test
