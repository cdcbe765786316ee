#include "kit/TTamborelDBGrid.h"

#include "CompanyTable.h"
#include "GuiApp.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A display form: a grid over three clients.
struct ClientGrid : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    db::Dataset clients{*db};
    db::DataSource source{&clients};
    TTamborelDBGrid grid;

    void SetUp() override
    {
        db::Table rows(*db, "cli");
        rows.insert({"C2", db::Value(), db::Money()});
        rows.insert({"C3", db::Value(), db::Money()});
        clients.setTableName("cli");
        clients.open();
        grid.setObjectName("Cli_grid");
        grid.setDataSource(&source);
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint cell(int row) { return grid.visualRect(grid.model()->index(row, 0)).center(); }
};

} // namespace

TEST_F(ClientGrid, ShowsTheRowsAndClickingARowMakesItCurrent)
{
    ASSERT_NE(grid.model(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Cli_code");
    EXPECT_EQ(grid.model()->index(2, 0).data().toString(), "C3");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(2));
    EXPECT_EQ(clients.field("Cli_code").asText(), "C3");
    EXPECT_EQ(grid.model()->index(2, 0).data().toString(), "C3"); // reading moved nothing for good
    EXPECT_EQ(clients.field("Cli_code").asText(), "C3");
}

TEST_F(ClientGrid, EveryMousePressIsReported)
{
    QSignalSpy presses(&grid, &TTamborelDBGrid::OnMouseDown);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cell(0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cell(0));
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(1)); // starts a selection
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(1));
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, cell(2));
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(390, 290)); // below the rows
    ASSERT_EQ(presses.size(), 4);
    EXPECT_EQ(presses[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(presses[1][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(presses[1][2].toPoint(), cell(1));
    EXPECT_EQ(presses[2][0].value<Qt::MouseButton>(), Qt::RightButton);
}

TEST_F(ClientGrid, FollowsPostedRowsAndAClosedDataset)
{
    clients.append();
    clients.field("Cli_code").setAsText("C4");
    clients.post();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    clients.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.model()->columnCount(), 0);
}

TEST_F(ClientGrid, ColumnsChooseTheFieldsTheirOrderAndTitlesAndOutliveARefresh)
{
    grid.setColumns({{"Cli_current_bal", "Balance", 12}, {"cli_code", "Client"}});
    const auto shown = [&] {
        QStringList titles;
        QHeaderView* header = grid.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!grid.isColumnHidden(section))
                titles << grid.model()->headerData(section, Qt::Horizontal).toString();
        }
        return titles;
    };
    EXPECT_EQ(shown(), (QStringList{"Balance", "Client"}));
    EXPECT_GT(grid.columnWidth(2), grid.fontMetrics().averageCharWidth() * 12);
    clients.append();
    clients.field("Cli_code").setAsText("C4");
    clients.post(); // the model counts again
    EXPECT_EQ(shown(), (QStringList{"Balance", "Client"}));
    grid.setColumns({});
    EXPECT_EQ(shown(), (QStringList{"Cli_code", "Cli_date_created", "Cli_current_bal"}));
}
