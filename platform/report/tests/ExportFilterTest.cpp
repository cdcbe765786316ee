// The export hook sees the report's output as it is produced: pages, texts and shapes with their
// bands, design items, positions and fonts, and can stop the run.
#include "Fixtures.h"

#include "report/ExportFilter.h"
#include "report/Run.h"

#include <gtest/gtest.h>

using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {

// Records, in order, each call the run makes on an export filter. Texts are tagged with the page
// they arrived on. Setting cancelAtPage makes cancelled() report true from that page on.
class RecordingFilter : public ExportFilter {
public:
    struct Text {
        int page;
        TextOut out;
    };
    void start(const ReportDefinition& report) override { calls << QStringLiteral("start %1").arg(report.name); }
    // The page number is kept so later textOut and endPage calls know which page they belong to.
    void newPage(int number, int progress) override
    {
        page = number;
        calls << QStringLiteral("newPage %1 %2%").arg(number).arg(progress);
        // Once set, cancel stays true, since the earlier value is carried over.
        cancel = cancel || number == cancelAtPage;
    }
    void textOut(const TextOut& text) override { texts.push_back(Text{page, text}); }
    void shapeOut(const ShapeOut& shape) override { shapes.push_back(shape); }
    void endPage() override { calls << QStringLiteral("endPage %1").arg(page); }
    void finish(bool completed) override { calls << QStringLiteral("finish %1").arg(completed); }
    bool cancelled() const override { return cancel; }

    // Returns the first recorded text with exactly this string on this page, or null when there is
    // none.
    const Text* find(const QString& text, int onPage) const
    {
        for (const Text& t : texts)
            if (t.out.text == text && t.page == onPage)
                return &t;
        return nullptr;
    }

    QStringList calls;
    std::vector<Text> texts;
    std::vector<ShapeOut> shapes;
    int page = 0;
    int cancelAtPage = 0;
    bool cancel = false;
};

TEST(ExportFilter, TwoPageReportReachesTheFilterWithBandsPositionsAndFonts)
{
    // The page header and footer use a title font and a header rule on top of the shared list.
    ListReport list(40); // 34 rows on the first page, 6 on the second
    list.report.pageHeader().item(QStringLiteral("Title"))->font = FontSpec{QStringLiteral("Times New Roman"), 14, true};
    list.report.pageHeader().addShape(QStringLiteral("Rule"), ShapeKind::HorizontalLine, box(0, 0.9, 7.5, 0.05));
    RecordingFilter filter;
    const Outcome outcome = runToFilter(list.report, filter);
    ASSERT_EQ(outcome.result.status, RunStatus::Completed);

    // Progress is the share of rows placed so far: 34 of 40 is 85% and all 40 is 100%. finish
    // receives true, which arg prints as 1.
    EXPECT_EQ(filter.calls, (QStringList{"start List", "newPage 1 85%", "endPage 1", "newPage 2 100%",
                                         "endPage 2", "finish 1"}));
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        const auto* title = filter.find(QStringLiteral("Listing"), page);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->out.band->type(), BandType::PageHeader);
        EXPECT_EQ(title->out.item->name, QStringLiteral("Title"));
        // The title box starts at 0, 0 in the band, so it lands at the half-inch margins.
        EXPECT_EQ(title->out.rect.topLeft(), QPointF(inches(0.5), inches(0.5)));
        EXPECT_EQ(title->out.font, (FontSpec{QStringLiteral("Times New Roman"), 14, true}));

        const auto* pageOf = filter.find(QStringLiteral("Page %1 of 2").arg(page), page);
        ASSERT_TRUE(pageOf);
        EXPECT_EQ(pageOf->out.item->kind, ReportItem::Kind::SystemData);
        EXPECT_EQ(pageOf->out.alignment, Qt::AlignRight);
        // The right edge is the 0.5 margin plus the box's left of 5 and width of 2.5, which is 8
        // inches.
        EXPECT_DOUBLE_EQ(pageOf->out.rect.right(), inches(0.5 + 7.5));

        const auto* footer = filter.find(QStringLiteral("Confidential"), page);
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->out.band->type(), BandType::PageFooter);
        // The footer band is half an inch tall and ends at the half-inch bottom margin of the
        // 11-inch page, so its top is at 10 inches.
        EXPECT_DOUBLE_EQ(footer->out.rect.top(), inches(11 - 0.5 - 0.5));
    }
    const auto* first = filter.find(QStringLiteral("Row1"), 1);
    const auto* second = filter.find(QStringLiteral("Row35"), 2);
    ASSERT_TRUE(first && second);
    for (const auto* row : {first, second}) {
        EXPECT_EQ(row->out.band->type(), BandType::Detail);
        EXPECT_EQ(row->out.item->field, QStringLiteral("Name"));
        // Each page's first row sits below the 0.5 margin plus the one-inch header, at 1.5 inches.
        EXPECT_EQ(row->out.rect.topLeft(), QPointF(inches(0.5), inches(1.5))); // under the header
        EXPECT_EQ(row->out.font, (FontSpec{QStringLiteral("Arial"), 10}));
    }
    // The header prints once per page, so two pages give two rules.
    ASSERT_EQ(filter.shapes.size(), 2u);
    EXPECT_EQ(filter.shapes[0].band->type(), BandType::PageHeader);
    EXPECT_EQ(filter.shapes[0].shape, ShapeKind::HorizontalLine);
    // The rule's 0.9 inch offset inside the band plus the 0.5 margin puts it at 1.4 inches.
    EXPECT_EQ(filter.shapes[0].rect, QRectF(inches(0.5), inches(1.4), inches(7.5), inches(0.05)));
}

TEST(ExportFilter, CancelStopsTheRunAndFinishesIncomplete)
{
    ListReport list(200);
    RecordingFilter filter;
    filter.cancelAtPage = 2;
    const Outcome outcome = runToFilter(list.report, filter);
    // With 200 rows, progress is 34/200 = 17% after page 1 and 68/200 = 34% after page 2.
    // Cancelling in newPage 2 means endPage 2 never comes, and finish gets false.
    EXPECT_EQ(outcome.result.status, RunStatus::Cancelled);
    EXPECT_EQ(filter.calls, (QStringList{"start List", "newPage 1 17%", "endPage 1", "newPage 2 34%",
                                         "finish 0"}));
}

} // namespace
