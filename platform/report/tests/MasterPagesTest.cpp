// Pages that belong to a master row: each master row on pages of its own, numbered from 1 within
// the row, a page footer that prints only where the row ends, and a body that stops at a set
// length below the page header rather than at the page footer.
#include "Fixtures.h"

#include "report/Layout.h"

#include <gtest/gtest.h>

using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {

// Clients, each on its own pages, with their rows as a sub-detail; the page header says whose page
// it is and its number within the client, the page footer closes the client.
struct Statements {
    Statements()
    {
        ensureApplication();
        rows.linkTo(clients, QStringLiteral("Client"), QStringLiteral("Client"));
        report.master = &clients;
        report.page.margins = {};
        Band& header = report.pageHeader();
        header.height = inches(1);
        header.beforePrint = [this](const PrintContext& context) {
            page = context.masterPageNumber;
            return true;
        };
        header.addCalcText(QStringLiteral("Heading"),
                           [this] { return QStringLiteral("%1 page %2").arg(clients.value(QStringLiteral("Client")).toString()).arg(page); },
                           box(0, 0, 4, 0.2));
        report.detail().forceNewPage = true;
        auto& sub = report.addSubDetail(QStringLiteral("Rows"), rows);
        sub.band->height = inches(0.25);
        sub.band->addDataText(QStringLiteral("Row"), QStringLiteral("Row"), box(0, 0, 2, 0.2));
        Band& footer = report.pageFooter();
        footer.height = inches(0.5);
        footer.beforePrint = [](const PrintContext& context) { return context.closesMaster; };
        footer.addCalcText(QStringLiteral("Closing"),
                           [this] { return QStringLiteral("end of %1").arg(clients.value(QStringLiteral("Client")).toString()); },
                           box(0, 0, 4, 0.2));
    }
    void add(const QString& client, int count)
    {
        clients.append({client});
        for (int n = 1; n <= count; ++n)
            rows.append({client, QStringLiteral("%1-%2").arg(client).arg(n)});
    }
    // The lines of each page.
    std::vector<QStringList> run()
    {
        struct PerPage : PageSink {
            void page(Page&& page) override
            {
                TextLines lines;
                lines.page(std::move(page));
                pages.push_back(lines.lines);
            }
            std::vector<QStringList> pages;
        } out;
        EXPECT_EQ(layoutReport(report, out).status, RunStatus::Completed);
        return out.pages;
    }
    MemorySource clients{{QStringLiteral("Client")}};
    MemorySource rows{{QStringLiteral("Client"), QStringLiteral("Row")}};
    ReportDefinition report;
    int page = 0;
};

TEST(MasterPages, EachMasterRowNumbersItsPagesFromOneAndItsFooterPrintsOnItsLastPageOnly)
{
    Statements fixture;
    fixture.report.bodyLength = inches(1); // four rows of a quarter inch a page
    fixture.add(QStringLiteral("A"), 10);
    fixture.add(QStringLiteral("B"), 2);
    const auto pages = fixture.run();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], (QStringList{"A page 1", "A-1", "A-2", "A-3", "A-4"}));
    EXPECT_EQ(pages[1], (QStringList{"A page 2", "A-5", "A-6", "A-7", "A-8"}));
    EXPECT_EQ(pages[2], (QStringList{"A page 3", "A-9", "A-10", "end of A"}));
    EXPECT_EQ(pages[3], (QStringList{"B page 1", "B-1", "B-2", "end of B"}));
}

TEST(MasterPages, WithoutABodyLengthTheBodyRunsDownToThePageFooter)
{
    Statements fixture;
    // 11 inches less the one-inch header and the half-inch footer hold 38 rows.
    fixture.add(QStringLiteral("A"), 40);
    const auto pages = fixture.run();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 39); // the heading and 38 rows, no footer
    EXPECT_EQ(pages[1], (QStringList{"A page 2", "A-39", "A-40", "end of A"}));
}

TEST(MasterPages, ARowThatStartsBeforeTheBodyLengthPrintsWholeAndTheNextGoesOn)
{
    Statements fixture;
    // The third row starts at 0.5 inch, inside a body of 0.6 inch, and runs past it: it prints.
    fixture.report.bodyLength = inches(0.6);
    fixture.add(QStringLiteral("A"), 4);
    const auto pages = fixture.run();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (QStringList{"A page 1", "A-1", "A-2", "A-3"}));
    EXPECT_EQ(pages[1], (QStringList{"A page 2", "A-4", "end of A"}));
}

} // namespace
