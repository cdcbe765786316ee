// The navigator over a dataset in this process: button states, the veto, the delete confirmation.
#include "kit/DBNavigator.h"

#include "GuiApp.h"
#include "SampleTable.h"

#include "db/DataSource.h"
#include "ui/DialogResponder.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

namespace tamdesk::kit {
namespace {

using Button = TDBNavigator::Button;

// Each test gets a fresh fixture: the sample rows C1 and C2 open as the dataset, the navigator is
// bound through the data source, and each button reaching OnClick is appended to clicks.
class Navigator : public ::testing::Test {
protected:
    Navigator()
    {
        database.open();
        table.setTableName("sample");
        table.open();
        navigator.setDataSource(&source);
        navigator.OnClick = [this](TDBNavigator&, Button button) { clicks.push_back(button); };
    }

    // One flag per button in enum order, 0 to ButtonCount - 1, matching the column headings above
    // each expected vector.
    std::vector<bool> enabledButtons() const
    {
        std::vector<bool> enabled;
        for (int i = 0; i < TDBNavigator::ButtonCount; ++i)
            enabled.push_back(navigator.button(static_cast<Button>(i))->isEnabled());
        return enabled;
    }

    // Members initialize in declaration order, which matters here: the application exists before
    // the navigator widget, and the sample folder exists before database reads it.
    QApplication& app = test::guiApp();
    test::SampleTable sample;
    db::Owner owner;
    db::Database database{owner, sample.companyFolder()};
    db::Dataset table{database};
    db::DataSource source{&table};
    TDBNavigator navigator;
    std::vector<Button> clicks;
};

TEST_F(Navigator, ButtonsFollowTheDatasetsState)
{
    //                         First  Prior  Next   Last   Insert Delete Edit   Post   Cancel Refresh
    const std::vector<bool> atFirst{false, false, true, true, true, true, true, false, false, true};
    const std::vector<bool> atLast{true, true, false, false, true, true, true, false, false, true};
    const std::vector<bool> editing{true, true, false, false, true, true, false, true, true, true};
    EXPECT_EQ(enabledButtons(), atFirst);
    // With two rows, Last lands on C2, so Next and Last turn off while First and Prior turn on.
    navigator.BtnClick(Button::Last);
    EXPECT_EQ(enabledButtons(), atLast);
    navigator.BtnClick(Button::Edit);
    EXPECT_EQ(enabledButtons(), editing);
    navigator.BtnClick(Button::Cancel);
    EXPECT_EQ(enabledButtons(), atLast);
    // A closed dataset turns all ten buttons off, yet BtnClick still reaches OnClick.
    table.close();
    EXPECT_EQ(enabledButtons(), std::vector<bool>(TDBNavigator::ButtonCount, false));
    navigator.BtnClick(Button::Next);
    EXPECT_EQ(clicks, (std::vector<Button>{Button::Last, Button::Edit, Button::Cancel, Button::Next}))
        << "OnClick runs also without an active dataset";
}

// A navigator disabled while its dataset changes, then enabled again (a line navigator that opens
// with an entry), offers what the dataset now allows.
TEST_F(Navigator, EnabledAgainItShowsWhatTheDatasetAllowsNow)
{
    // The dataset moves while the navigator is disabled, so re-enabling must read the dataset's
    // current state rather than keep what it showed at the first row.
    navigator.setEnabled(false);
    table.last();
    navigator.setEnabled(true);
    //                         First  Prior  Next   Last   Insert Delete Edit   Post   Cancel Refresh
    const std::vector<bool> atLast{true, true, false, false, true, true, true, false, false, true};
    EXPECT_EQ(enabledButtons(), atLast);
}

TEST_F(Navigator, ARefusingBeforeActionStopsTheActionAndOnClick)
{
    ui::ScriptedResponder responder;
    std::vector<Button> asked;
    // The hook sees each button first. Setting allow to false for Delete stops the delete, its
    // confirmation and OnClick, while Next passes and moves from C1 to C2.
    navigator.TamborelBeforeAction = [&](TDBNavigator&, Button button, bool& allow) {
        asked.push_back(button);
        allow = button != Button::Delete;
    };
    navigator.BtnClick(Button::Delete);
    EXPECT_TRUE(responder.requests().empty()) << "no confirmation for a refused delete";
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_TRUE(clicks.empty());
    navigator.BtnClick(Button::Next);
    EXPECT_EQ(table["Code"].asText(), "C2");
    EXPECT_EQ(asked, (std::vector<Button>{Button::Delete, Button::Next}));
    EXPECT_EQ(clicks, std::vector<Button>{Button::Next});
}

TEST_F(Navigator, PriorAndNextActWhenPressed)
{
    // Next moves on the press; the checks after the release show no second move and a single
    // OnClick.
    QTest::mousePress(navigator.button(Button::Next), Qt::LeftButton);
    EXPECT_EQ(table["Code"].asText(), "C2") << "one row at once, before the release";
    QTest::mouseRelease(navigator.button(Button::Next), Qt::LeftButton);
    EXPECT_EQ(table["Code"].asText(), "C2") << "the release adds no row";
    EXPECT_EQ(clicks, std::vector<Button>{Button::Next});
}

} // namespace
} // namespace tamdesk::kit
