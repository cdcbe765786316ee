/*
 * Checks the data-aware combo bound to the client code: it shows the current record's field, a
 * choice puts the dataset in edit and writes the chosen item into the field, and a value not among
 * the items shows as typed text, with typing held to the field's size. The fixture gives the combo
 * three items and links it through a data source to the client table, whose one record holds C1.
 */
#include "kit/TDBComboBox.h"

#include "CompanyTable.h"
#include "GuiApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A combo of client codes over the client table.
struct CodeCombo : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    db::Dataset clients{*db};
    db::DataSource source{&clients};
    TDBComboBox combo;

    void SetUp() override
    {
        clients.setTableName("cli");
        clients.open();
        combo.addItems({"C1", "C2", "C3"});
        combo.setDataSource(&source);
        combo.setDataField("Cli_code");
    }

    // Reads the record back from the table by the dataset's bookmark, so it sees what post wrote
    // rather than the edit buffer; the first value is the code.
    std::string stored() { return db::Table(*db, "cli").readById(clients.bookmark())->values[0].toText(); }
};

} // namespace

TEST_F(CodeCombo, ShowsTheFieldAndAChoiceEditsAndStoresIt)
{
    EXPECT_EQ(combo.currentIndex(), 0);
    // Setting the index from code stands here for a person's choice in the list.
    combo.setCurrentIndex(2); // as a choice in the list does
    EXPECT_EQ(clients.state(), db::DatasetState::Edit);
    EXPECT_EQ(clients.field("Cli_code").asText(), "C3");
    clients.post();
    EXPECT_EQ(stored(), "C3");
}

TEST_F(CodeCombo, ATextOutsideTheListShowsAsItIsAndTypingIsCutToTheFieldsSize)
{
    clients.edit();
    clients.field("Cli_code").setAsText("OTHER");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), "OTHER");
    // The limit of 10 is the code field's size; of twelve letters typed only the first ten reach
    // the field.
    EXPECT_EQ(combo.lineEdit()->maxLength(), 10);
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), "ABCDEFGHIJKL");
    EXPECT_EQ(clients.field("Cli_code").asText(), "ABCDEFGHIJ");
    clients.cancel();
    // Cancel brings back C1, and the combo follows the field.
    EXPECT_EQ(combo.currentText(), "C1");
}
