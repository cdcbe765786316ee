// The page model: lines from element tops, order inside a line, bands from report bands, the
// header and footer of page 1, and tab stops from the band's design row.
#include "SyntheticReport.h"

#include "export/PageLayout.h"
#include "report/Units.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::exporting;
using namespace tamdesk::report;

namespace {

QRectF box(double left, double top, double width, double height)
{
    return QRectF(inches(left), inches(top), inches(width), inches(height));
}

// A report with a detail band of three labels on one design row (the middle one may print
// nothing), a second design row, and a page header.
struct Design {
    Design()
    {
        a = &report.detail().addLabel("A", "a", box(0.5, 0, 1, 0.2));
        b = &report.detail().addLabel("B", "b", box(2, 0, 1, 0.2));
        c = &report.detail().addLabel("C", "c", box(4, 0, 1, 0.2));
        c->alignment = Qt::AlignRight;
        d = &report.detail().addLabel("D", "d", box(1, 0.3, 1, 0.2));
        title = &report.pageHeader().addLabel("Title", "t", box(0, 0, 2, 0.2));
        footer = &report.summary().addLabel("End", "e", box(0, 0, 2, 0.2));
    }
    PageElem text(const ReportItem* item, double x, const QString& printed = {})
    {
        PageElem e;
        e.x = x;
        e.height = 0.2;
        e.text = printed.isEmpty() ? item->caption : printed;
        e.item = item;
        e.band = item == title ? &report.pageHeader() : item == footer ? &report.summary() : &report.detail();
        return e;
    }
    ReportDefinition report;
    ReportItem *a, *b, *c, *d, *title, *footer;
};

TEST(PageLayout, ElementsJoinALineWithinAFortiethOfAnInchAndSortByX)
{
    Design design;
    struct Case {
        double firstTop, secondTop;
        int lines;
    };
    for (const Case& c : {Case{1.000, 1.020, 1}, Case{1.000, 1.030, 2}, Case{1.000, 0.990, 1}, Case{1.000, 0.970, 2}}) {
        SCOPED_TRACE(c.secondTop);
        LayoutBand band;
        band.insertPageElem(design.text(design.a, 0.5), c.firstTop);
        band.insertPageElem(design.text(design.b, 2), c.secondTop);
        ASSERT_EQ(band.lineCount(), c.lines);
        if (c.lines == 2) { // a line opened above comes first
            EXPECT_EQ(band.line(0)->y, std::min(c.firstTop, c.secondTop));
        }
    }
    LayoutBand band;
    band.insertPageElem(design.text(design.c, 4), 1);
    band.insertPageElem(design.text(design.a, 0.5), 1);
    band.insertPageElem(design.text(design.b, 0.5), 1); // same x as a: placed before it
    ASSERT_EQ(band.line(0)->elems.size(), 3u);
    EXPECT_EQ(band.line(0)->elems[0].item, design.b);
    EXPECT_EQ(band.line(0)->elems[1].item, design.a);
    EXPECT_EQ(band.line(0)->elems[2].item, design.c);
}

TEST(PageLayout, LinesGetTheStopsOfTheirDesignRowAndShareThemWhileTheDesignRepeats)
{
    Design design;
    LayoutBand band;
    // Two records of the same design, b printing nothing (no element), then the second row.
    band.insertPageElem(design.text(design.a, 0.5), 1.0);
    band.insertPageElem(design.text(design.c, 4), 1.0);
    band.insertPageElem(design.text(design.a, 0.5), 1.2);
    band.insertPageElem(design.text(design.c, 4), 1.2);
    band.insertPageElem(design.text(design.d, 1), 1.5);
    PageElem rule;
    rule.kind = PageElem::Kind::Shape;
    rule.x = 0;
    rule.band = &design.report.detail();
    band.insertPageElem(rule, 1.8);
    band.buildLineTabs();

    const TabSet* first = band.lineTabs(0);
    ASSERT_EQ(first->size(), 3); // b contributes its stop although it printed nothing
    EXPECT_EQ(first->tab(0)->item, design.a);
    EXPECT_EQ(first->tab(0)->position, inches(0.5));
    EXPECT_EQ(first->tab(1)->item, design.b);
    EXPECT_EQ(first->tab(2)->item, design.c);
    EXPECT_EQ(first->tab(2)->position, inches(5)); // right-aligned: its right edge
    EXPECT_EQ(first->tab(3), nullptr);
    EXPECT_EQ(band.lineTabs(1), first); // the same design: the same set
    EXPECT_NE(band.lineTabs(2), first);
    EXPECT_EQ(band.lineTabs(2)->size(), 1);
    EXPECT_TRUE(band.lineTabs(3)->empty()); // shapes only
    EXPECT_TRUE(band.line(3)->hasGraphic);
}

TEST(PageLayout, HeaderComesFromPageOneAndBandsFollowTheReportBands)
{
    Design design;
    PageLayout layout(true, 2);
    for (int page = 1; page <= 3; ++page) {
        layout.startNewPage();
        layout.insertPageElem(design.text(design.title, 0, QStringLiteral("title %1").arg(page)), 0.5);
        layout.insertPageElem(design.text(design.a, 0.5), 1.0);
        layout.insertPageElem(design.text(design.c, 4), 1.0);
        layout.insertPageElem(design.text(design.a, 0.5), 1.2); // the next record: same layout band
        layout.insertPageElem(design.text(design.footer, 0), 1.4);
        layout.insertPageElem(design.text(design.a, 0.5), 1.6); // after another band: a new one
        layout.endPage();
    }
    ASSERT_EQ(layout.headerBand().lineCount(), 1);
    EXPECT_EQ(layout.headerBand().line(0)->elems[0].text, QStringLiteral("title 1"));
    ASSERT_EQ(layout.detailBands().size(), 3u);
    EXPECT_EQ(layout.detailBands()[0].lineCount(), 2);
    EXPECT_EQ(layout.detailBands()[1].reportBand(), &design.report.summary());
    EXPECT_EQ(layout.detailLineCount(), 4);
}

} // namespace
